/*
 * Checks how Pool stores copies of templates by key, hands them out, grows, and finds itself in a
 * scene. A copy counts as free while it is inactive, so the caller's SetActive is what takes it
 * and gives it back. CreatePool has to run before Add, and the static calls such as Animate and
 * Scrap work on the shared instance, which a test either stores with SetInstance or leaves to be
 * found in the loaded scene.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "race/pools/Pool.h"
#include "tests/race/RaceObjectsFixture.h"

using engine::SceneObject;
using engine::Transform;

namespace {

class PoolTest : public RaceObjectsTest {
 protected:
  // Leaves the shared instance alone; a test that goes through the static functions has to call
  // SetInstance itself.
  Pool& MakePool() {
    SceneObject& o = world().CreateObject("Pool");
    Pool* pool = o.AddComponent<Pool>();
    pool->CreatePool(o);
    return *pool;
  }
};

TEST_F(PoolTest, HandsOutTheFirstFreeCopyAndGrowsByOneWhenAllAreInUse) {
  Pool& pool = MakePool();
  pool.Add("Spark", 2);
  // Copies of a key hang under a child named with an underscore and the key.
  Transform* group = pool.poolObject->transform().Find("_Spark");
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->childCount(), 2u);

  SceneObject* first = pool.GetObject("Spark");
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->activeSelf()) << "the caller activates what it takes";
  // Taking a copy does not mark it as used. Without this call the next GetObject would return the
  // same one.
  first->SetActive(true);
  SceneObject* second = pool.GetObject("Spark");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, first);
  second->SetActive(true);

  // Both stored copies are active now, so this request has to make a third.
  SceneObject* grown = pool.GetObject("Spark");
  ASSERT_NE(grown, nullptr);
  EXPECT_EQ(grown->name(), "Spark");
  EXPECT_FALSE(grown->activeSelf());
  EXPECT_EQ(pool.allObjectsWithName("Spark")->size(), 3u);
  EXPECT_EQ(grown->transform().parent(), group) << "a grown copy goes beside the first";

  // A copy given back is handed out again before any later one.
  first->SetActive(false);
  // Now the first and third copies are free while the second is in use, so getting the first
  // proves that the search follows list order.
  grown->SetActive(false);
  EXPECT_EQ(pool.GetObject("Spark"), first);
  EXPECT_EQ(pool.allObjectsWithName("Spark")->size(), 3u) << "a pool never shrinks";
}

TEST_F(PoolTest, FailuresAreLoggedAndShowNothing) {
  SceneObject& o = world().CreateObject("Early");
  Pool* early = o.AddComponent<Pool>();
  early->Add("Spark", 1);
  EXPECT_TRUE(log().Contains("Create Pool before adding objects to it."));

  Pool& pool = MakePool();
  log().Clear();
  pool.Add("Missing", 3);
  // Each of the three copies asked for is tried and logged separately.
  EXPECT_EQ(log().Count("Error loading Missing"), 3u);
  EXPECT_NE(pool.poolObject->transform().Find("_Missing"), nullptr) << "the group is made all the same";

  // Emptied so that the check for a quiet unknown key and the later count of two see just the
  // calls below.
  log().Clear();
  EXPECT_EQ(pool.GetObject("NoSuchKey"), nullptr);
  EXPECT_EQ(pool.spawnAtPoint("NoSuchKey", engine::Vector3{1, 2, 0}), nullptr);
  EXPECT_FALSE(log().Contains("invalid name!")) << "an unknown key is quiet";

  // Animate and Scrap are static and need a stored pool. Unlike an unknown string key, a kind
  // without a name is logged, once per call.
  Pool::SetInstance(&pool);
  EXPECT_EQ(Pool::Animate(Pool::Explosion::none, engine::Vector3{}), nullptr);
  EXPECT_EQ(Pool::Scrap(static_cast<Pool::Scraps>(415), {0, 0}, 0, 1, 1, false, 0), nullptr);
  EXPECT_EQ(log().Count("invalid name!"), 2u);
}

TEST_F(PoolTest, KindsNameTheirTemplates) {
  struct Case {
    Pool::Scraps kind;
    const char* name;
  };
  // The names do not follow the members' names; the table is the rule.
  for (Case c : {Case{Pool::Scraps::w1_brick, "world1_scrap_brick"}, Case{Pool::Scraps::scrap1, "dirt_01"},
                 Case{Pool::Scraps::scrap4, "effect3_2"}, Case{Pool::Scraps::xu3, "world2_scrap_box5"},
                 Case{Pool::Scraps::scrap9, "world2_scrap_box3"}, Case{Pool::Scraps::w6_mill, "world6_scrap_mill"},
                 Case{Pool::Scraps::enemyTurbo5, "enemyturbo_loc_5_enemy"}})
    EXPECT_EQ(Pool::name(c.kind), c.name) << c.name;
  EXPECT_EQ(Pool::name(Pool::Explosion::exp1), "CarExplodion");
  EXPECT_EQ(Pool::name(Pool::Explosion::vulcano), "GroundExplosion");
  EXPECT_EQ(Pool::name(Pool::Explosion::exp9), "Explosion_09");
  // The result is an optional, and a number that stands for no template gives an empty one.
  EXPECT_EQ(Pool::name(static_cast<Pool::Explosion>(17)), std::nullopt);
}

TEST_F(PoolTest, AnEffectOnATransformFollowsItUntilItIsSwitchedOff) {
  Pool& pool = MakePool();
  pool.Add("CarExplodion", 1);
  Pool::SetInstance(&pool);
  SceneObject& car = world().CreateObject("Car");
  car.transform().SetPosition({3, 1, 0});

  // Passing a Transform makes the effect follow it; the overload that takes a Vector3 shows it at
  // a fixed point.
  SceneObject* effect = Pool::Animate(Pool::Explosion::exp1, &car.transform());
  ASSERT_NE(effect, nullptr);
  EXPECT_TRUE(effect->activeSelf());
  EXPECT_EQ(effect->transform().position(), (engine::Vector3{3, 1, 0}));
  car.transform().SetPosition({5, 2, 0});
  RunFrames(1);
  EXPECT_EQ(effect->transform().position(), (engine::Vector3{5, 2, 0}));

  effect->SetActive(false);
  // This frame lets the following end while the car is still at (5, 2), so the later jump to (9,
  // 9) cannot be picked up.
  RunFrames(1);
  car.transform().SetPosition({9, 9, 0});
  RunFrames(2);
  EXPECT_EQ(effect->transform().position(), (engine::Vector3{5, 2, 0})) << "stopped following once switched off";
}

// Nothing calls SetInstance here: instance() finds the pool in the loaded scene, and gives null
// once a scene without one replaces it.
TEST_F(PoolTest, TheScenesPoolIsFoundOnFirstUseWithItsStoredCopies) {
  ASSERT_TRUE(world().LoadSceneNow("PoolScene"));
  Pool* pool = Pool::instance();
  ASSERT_NE(pool, nullptr);
  ASSERT_NE(pool->allObjectsWithName("Spark"), nullptr);
  EXPECT_EQ(pool->allObjectsWithName("Spark")->size(), 1u);

  SceneObject* shown = Pool::Animate(Pool::Explosion::exp1, engine::Vector3{4, 0, 0});
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name(), "CarExplodion");
  EXPECT_EQ(shown->transform().parent()->object().name(), "_CarExplodion");

  // A new scene without a pool: the stored one is gone with its scene.
  ASSERT_TRUE(world().LoadSceneNow("Empty"));
  EXPECT_EQ(Pool::instance(), nullptr);
  EXPECT_EQ(Pool::Animate(Pool::Explosion::exp1, engine::Vector3{}), nullptr);
}

TEST_F(PoolTest, StoringAPoolListsEachKeyOnceWithItsCopies) {
  Pool& pool = MakePool();
  pool.Add("Spark", 2);
  pool.Add("effect3_2", 1);
  pool.SavePool();
  // Three copies under two keys give two entries, since copies are grouped by key.
  ASSERT_EQ(pool.GetClassObjects().size(), 2u);
  for (const auto& entry : pool.GetClassObjects()) {
    ASSERT_FALSE(entry.Value.empty());
    for (const auto& copy : entry.Value) EXPECT_EQ(copy->name(), entry.Key);
  }
}

}  // namespace
