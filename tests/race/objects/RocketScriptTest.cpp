/*
 * Flies rockets against a pool built by hand. The fixture registers a pool with a single blast in
 * it, Rocket makes a rocket that is still switched off, and Go switches it on and adds its flight
 * to the pool's rockets. The tests then adjust that flight and run frames until the rocket's time
 * is up or it touches a wall.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/RocketScript.h"
#include "race/pools/Pool.h"
#include "tests/race/RaceObjectsFixture.h"

using engine::SceneObject;

namespace {

class RocketScriptTest : public RaceObjectsTest {
 protected:
  RocketScriptTest() {
    SceneObject& p = world().CreateObject("Pool");
    pool = p.AddComponent<Pool>();
    pool->CreatePool(p);
    pool->Add("CarExplodion", 1);
    Pool::SetInstance(pool);
  }

  RocketScript& Rocket() {
    SceneObject& o = world().CreateObject("Whizbang");
    o.SetActive(false);
    // Moved by the pool, not by the physics; a kinematic body would never touch static ground.
    o.AddComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    o.AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    auto* rocket = o.AddComponent<RocketScript>();
    // Deliberately far from the two seconds a launch really lasts, so the lifetime test can tell
    // which of the two values was used.
    rocket->SetFlyTime(10);
    return *rocket;
  }

  SceneObject& Wall(const char* tag, float x) {
    SceneObject& o = world().CreateObject("Wall");
    o.SetTag(tag);
    o.transform().SetPosition({x, 0, 0});
    // Twenty high, it reaches from -10 to 10, so a rocket flying level cannot miss it.
    o.AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 20});
    return o;
  }

  Pool* pool = nullptr;
};

TEST_F(RocketScriptTest, ALaunchFliesTwoSecondsWhateverItsFlyTime) {
  RocketScript& rocket = Rocket();
  rocket.Go({1, 2}, nullptr, false);
  EXPECT_TRUE(rocket.object().activeSelf());
  EXPECT_EQ(rocket.transform().position(), (engine::Vector3{1, 2, 0}));
  EXPECT_FLOAT_EQ(rocket.transform().rotation(), 90);
  ASSERT_EQ(pool->rockets.size(), 1u);
  EXPECT_FLOAT_EQ(pool->rockets[0].lifeTime, 2);
  // At sixty frames a second two seconds take 120 frames; one more lets the end be handled.
  RunFrames(121);
  EXPECT_FALSE(rocket.object().activeSelf());
}

// The weapon sees a rocket as an item whose transform is its own object's: setting it does nothing.
TEST_F(RocketScriptTest, AnItemsTransformIsTheRocketsOwn) {
  RocketScript& rocket = Rocket();
  IItemBase& item = rocket;
  SceneObject& other = world().CreateObject("Other");
  item.SetTransform(&other.transform());
  EXPECT_EQ(&item.transform(), &rocket.object().transform());
  item.Go({3, 4}, nullptr, false);
  EXPECT_EQ(rocket.object().transform().position(), (engine::Vector3{3, 4, 0}));
  EXPECT_EQ(other.transform().position(), (engine::Vector3{0, 0, 0}));
}

TEST_F(RocketScriptTest, AnyTouchEndsARocketWithOneBlast) {
  // Ground, a car of its own side, a prop: it blows up at the first of them.
  struct Case {
    const char* tag;
    bool isEnemy;
  };
  for (Case c : {Case{"Untagged", false}, Case{"CarMainChild", false}, Case{"CarEnemy", true}}) {
    SCOPED_TRACE(c.tag);
    SceneObject& wall = Wall(c.tag, 3);
    RocketScript& rocket = Rocket();
    rocket.Go({0, 0}, nullptr, c.isEnemy);
    // Index 0 is this rocket's flight, because each earlier case ended with the list empty.
    // Zeroing root and the rotation sends it along +x at the wall instead of at the launch angle
    // of 90.
    pool->rockets[0].root = 0;
    rocket.transform().SetRotation(0);
    // Well short of the two-second lifetime, so a rocket that is off by now was ended by the
    // touch.
    RunFrames(40);
    EXPECT_FALSE(rocket.object().activeSelf());
    EXPECT_LT(rocket.transform().position().x, 3.5f) << "stopped at the wall, not after two seconds";
    auto* blast = pool->allObjectsWithName("CarExplodion")->front().get();
    EXPECT_TRUE(blast->activeSelf());
    // The pool has only this one blast, so it is switched off again for the next case to prove its
    // own.
    blast->SetActive(false);
    world().Destroy(wall);
    RunFrames(2);
    EXPECT_TRUE(pool->rockets.empty());
  }
}

}  // namespace
