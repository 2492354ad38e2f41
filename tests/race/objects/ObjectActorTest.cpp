#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "race/RaceManager.h"
#include "tests/support/BareRace.h"
#include "race/objects/Boosts.h"
#include "race/objects/ObjectActor.h"
#include "race/objects/ObjectsActivator.h"
#include "race/pools/ScrapCommonLogic.h"
#include "race/terrain/ShadowPool.h"
#include "tests/race/RaceObjectsFixture.h"

using engine::SceneObject;

namespace {

class ObjectActorTest : public RaceObjectsTest {
 protected:
  ObjectActorTest() {
    SceneObject& p = world().CreateObject("Pool");
    pool = p.AddComponent<Pool>();
    pool->CreatePool(p);
    pool->Add("world1_scrap_brick", 4);
    Pool::SetInstance(pool);
    race = testing_support::BareRace(world());
  }

  ObjectActor& Crate(int health, bool crushCheck = true, float shadowSize = 0) {
    SceneObject& o = world().CreateObject("Crate");
    o.SetActive(false);  // the values are set before it is created, as a scene sets them
    auto* actor = o.AddComponent<ObjectActor>();
    actor->Health = health;
    actor->ShadowSize = shadowSize;
    actor->isCrushCheck = crushCheck;
    actor->scrap = Pool::Scraps::w1_brick;
    o.AddComponent<engine::BoxCollider2D>();
    o.SetActive(true);
    return *actor;
  }

  /// Something of this tag hitting the crate at `speed`.
  void Hit(ObjectActor& crate, const char* tag, float speed) {
    SceneObject& other = world().CreateObject("Other");
    other.SetTag(tag);
    auto* collider = other.AddComponent<engine::BoxCollider2D>();
    engine::Collision2D c;
    c.collider = collider;
    c.ownCollider = crate.GetComponent<engine::Collider2D>();
    c.relativeVelocity = {speed, 0};
    crate.OnContactBegin(c);
  }

  Pool* pool = nullptr;
  RaceManager* race = nullptr;
};

TEST_F(ObjectActorTest, HealthFallsByTheImpactSpeedAndANoHealthObjectNeverBreaks) {
  ObjectActor& crate = Crate(30);
  Hit(crate, "Untagged", 12.9f);
  EXPECT_EQ(crate.Health, 18) << "the speed is cut to a whole number";
  ObjectActor& rock = Crate(0);
  EXPECT_TRUE(rock._immortal);
  Hit(rock, "CarMain", 500);
  EXPECT_EQ(rock.Health, 0);
  EXPECT_TRUE(ScrapCommonLogic::instance().activeScraps.empty());
}

TEST_F(ObjectActorTest, BreakingThrowsTheDebrisFanAndCountsOnceForThePlayer) {
  ObjectActor& crate = Crate(10);
  Hit(crate, "CarMainChild", 2);
  EXPECT_TRUE(crate.isMain);
  // Broken later by an opponent, twice in the same step: it still counts for the player, once.
  Hit(crate, "CarEnemy", 20);
  Hit(crate, "CarEnemy", 20);
  EXPECT_EQ(race->obstaclesCrashed, 1);
  EXPECT_EQ(ScrapCommonLogic::instance().activeScraps.size(), 8u);
  EXPECT_EQ(pool->allObjectsWithName("world1_scrap_brick")->size(), 8u) << "the pool grew to the fan";
  EXPECT_TRUE(crate.object().activeSelf()) << "without an activator a broken object stays";

  ObjectActor& other = Crate(10, /*crushCheck=*/false);
  Hit(other, "CarMain", 20);
  ObjectActor& byEnemy = Crate(10);
  Hit(byEnemy, "CarEnemy", 20);
  EXPECT_EQ(race->obstaclesCrashed, 1);
}

TEST_F(ObjectActorTest, DebrisFansFromBelowToAboveTheHorizon) {
  // The fan runs from -90 to +64 degrees (each jittered by -9 to +8); the velocity is (force,
  // force) turned by the angle, so the first piece flies down and ahead, the last up and back.
  ObjectActor& crate = Crate(1);
  crate.amountScraps = 8;
  Hit(crate, "CarMain", 5);
  const auto& pieces = ScrapCommonLogic::instance().activeScraps;
  ASSERT_EQ(pieces.size(), 8u);
  EXPECT_GT(pieces.front().force.x, 0.0f);
  EXPECT_LT(pieces.front().force.y, 0.0f);
  EXPECT_LT(pieces.back().force.x, 0.0f);
  EXPECT_GT(pieces.back().force.y, 0.0f);
}

// Content that asks for more debris than the pool puts in play throws the pool's worth (a count
// in the millions would hang the first break), and a wild impact speed cannot wrap the health.
TEST_F(ObjectActorTest, DebrisAndDamageOfWildContentStayWithinTheirLimits) {
  for (int asked : {1000000, INT_MAX}) {
    SCOPED_TRACE(asked);
    SceneObject& o = world().CreateObject("Avalanche");
    o.SetActive(false);
    auto* crate = o.AddComponent<ObjectActor>();
    crate->Health = 1;
    crate->scrap = Pool::Scraps::w1_brick;
    crate->amountScraps = asked;
    o.AddComponent<engine::BoxCollider2D>();
    o.SetActive(true);
    EXPECT_TRUE(log().Contains("\"Avalanche\" asks for " + std::to_string(asked) + " debris pieces"));
    EXPECT_EQ(crate->amountScraps, Pool::kMostScraps);
    const size_t before = ScrapCommonLogic::instance().activeScraps.size();
    Hit(*crate, "CarMain", 5);
    EXPECT_EQ(ScrapCommonLogic::instance().activeScraps.size(), before + Pool::kMostScraps);
  }
  ObjectActor& crate = Crate(INT_MIN + 5);
  Hit(crate, "CarEnemy", 3.0e38f);
  EXPECT_EQ(crate.Health, 0) << "broken, not wrapped round to full health";
}

TEST_F(ObjectActorTest, WithAnActivatorABrokenObjectGoesForGood) {
  SceneObject& cam = world().CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.AddComponent<engine::Camera>()->SetAspect(2);
  ObjectsActivator* activator = ObjectsActivator::Create(&cam.transform(), 0);
  ObjectActor& crate = Crate(5);
  activator->SetObjects<ObjectActor>();
  activator->StartActivation();
  RunFrames(1);
  ASSERT_TRUE(crate.object().activeSelf());
  Hit(crate, "CarMain", 6);
  EXPECT_FALSE(crate.object().activeSelf());
  RunFrames(3);
  EXPECT_FALSE(crate.object().activeSelf());
  EXPECT_TRUE(activator->activeTrans.empty());
}

// A level object with a shadow size asks the ground-shadow pool for a shadow of that size when it
// is made; every pick-up asks for one of 0.75 before its first frame.
TEST_F(ObjectActorTest, LevelObjectsAndPickUpsAskForTheirGroundShadows) {
  EXPECT_EQ(Crate(30).GetComponent<Shadow>(), nullptr) << "size 0: none";
  Shadow* crateShadow = Crate(30, true, 1.5f).GetComponent<Shadow>();
  ASSERT_NE(crateShadow, nullptr);
  EXPECT_FLOAT_EQ(crateShadow->size, 1.5f);

  SceneObject& coin = world().CreateObject("Coin");
  coin.AddComponent<Boosts>();
  EXPECT_EQ(coin.GetComponent<Shadow>(), nullptr);
  RunFrames(1);
  Shadow* coinShadow = coin.GetComponent<Shadow>();
  ASSERT_NE(coinShadow, nullptr);
  EXPECT_FLOAT_EQ(coinShadow->size, 0.75f);
  EXPECT_EQ(ShadowPool::instance().allObjects.size(), 2u) << "both registered with the pool";
}

}  // namespace
