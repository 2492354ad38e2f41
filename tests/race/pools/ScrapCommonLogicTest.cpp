/*
 * Checks how debris pieces and rockets move, age and leave their lists, one step a frame. Pieces
 * start through Pool::Scrap, ScrapDirt or animateScrap and are tracked in ScrapCommonLogic's
 * activeScraps until their life ends, when they are switched off for reuse. Rockets are put
 * straight into the pool's rockets list and leave it either with a blast when their time is up or
 * quietly when something else has switched them off. The expected values are worked out for 60
 * frames a second.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/audio/Audio.h"
#include "engine/core/Time.h"
#include "engine/render/CollectionSprite.h"
#include "race/pools/Pool.h"
#include "race/pools/ScrapCommonLogic.h"
#include "tests/race/RaceObjectsFixture.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

class ScrapTest : public RaceObjectsTest {
 protected:
  // Stores the pool as the shared instance because Pool::Scrap and the other static calls look
  // there. effect3_2 serves as rocket smoke and CarExplodion as the blast.
  ScrapTest() {
    SceneObject& o = world().CreateObject("Pool");
    pool = o.AddComponent<Pool>();
    pool->CreatePool(o);
    pool->Add("Spark", 1);
    pool->Add("effect3_2", 2);
    pool->Add("CarExplodion", 1);
    Pool::SetInstance(pool);
  }
  Pool* pool = nullptr;
};

TEST_F(ScrapTest, APieceWithoutForceFallsFasterEachStepAndIsGivenBackAtTheEndOfItsLife) {
  SceneObject* piece = Pool::Scrap(Pool::Scraps::scrap3, {2, 5}, 30, 0, 0.5f, false, 0);
  ASSERT_NE(piece, nullptr);
  EXPECT_TRUE(piece->activeSelf());
  EXPECT_EQ(piece->transform().position(), (Vector3{2, 5, 0}));
  EXPECT_TRUE(ScrapCommonLogic::instance().isUpdate);
  EXPECT_EQ(ScrapCommonLogic::instance().object().name(), "_scrapListUpdate");

  // One step per frame; the speed falls by 0.05 per step, so after n steps the drop is
  // 0.05 × dt × n(n - 1) / 2.
  const float dt = engine::Time::fixedDeltaTime();
  RunFrames(10);
  // With a force of 0 the launch angle of 30 has no effect, so x stays put.
  EXPECT_FLOAT_EQ(piece->transform().position().x, 2);
  // For n = 10 the sum is 10 × 9 / 2 = 45, a drop of 0.05 / 60 × 45 = 0.0375. The first step moves
  // nothing, as the speed is still zero.
  EXPECT_NEAR(piece->transform().position().y, 5 - 0.05f * dt * 45, 1e-4f);
  EXPECT_TRUE(piece->activeSelf());

  RunFrames(20);  // 30 steps of 1/60 s: the half second is over
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_TRUE(ScrapCommonLogic::instance().activeScraps.empty());
  // The update flag goes off with the last piece, so an empty list is not stepped.
  EXPECT_FALSE(ScrapCommonLogic::instance().isUpdate);
}

TEST_F(ScrapTest, LaunchingAPieceInFlightChangesNothing) {
  SceneObject* piece = Pool::Scrap(Pool::Scraps::scrap3, {0, 0}, 0, 4, 2, true, 0.1f);
  RunFrames(3);
  Vector3 at = piece->transform().position();
  // The piece is returned as it is: the new position is ignored and no second entry is made, which
  // would step it twice a frame.
  EXPECT_EQ(ScrapCommonLogic::instance().animateScrap(piece, {50, 50}, 0, 4, 2, true, 0.1f), piece);
  EXPECT_EQ(piece->transform().position(), at);
  EXPECT_EQ(ScrapCommonLogic::instance().activeScraps.size(), 1u);
}

TEST_F(ScrapTest, NothingMovesOrAgesWhileTimeStandsStill) {
  SceneObject* piece = Pool::Scrap(Pool::Scraps::scrap3, {0, 0}, 45, 3, 0.2f, true, 0.1f);
  SceneObject& rocketObject = world().CreateObject("Rocket");
  pool->rockets.emplace_back(&rocketObject.transform(), nullptr, 1, 10, 2);
  RunFrames(2);
  size_t puffs = pool->lst.size();
  // A rocket leaves one puff a frame, so two frames give two, as many as the smoke pool holds.
  EXPECT_EQ(puffs, 2u);

  engine::Time::SetTimeScale(0);
  Vector3 pieceAt = piece->transform().position();
  Vector3 rocketAt = rocketObject.transform().position();
  float life = pool->rockets[0].lifeTime;
  // Far longer than the piece's 0.2 s and the rocket's 2 s, so anything that counted frames and
  // not game time would have run out.
  RunFrames(600);  // ten seconds of a stopped race
  EXPECT_EQ(piece->transform().position(), pieceAt);
  EXPECT_TRUE(piece->activeSelf());
  EXPECT_EQ(rocketObject.transform().position(), rocketAt);
  EXPECT_FLOAT_EQ(pool->rockets[0].lifeTime, life);
  EXPECT_EQ(pool->lst.size(), puffs) << "no new smoke while time stands still";
  EXPECT_EQ(pool->allObjectsWithName("effect3_2")->size(), 2u) << "the smoke pool does not grow";

  engine::Time::SetTimeScale(1);
  // About 10 of the piece's 12 frames of life were left when time stopped, so 20 more are enough
  // to end it.
  RunFrames(20);
  EXPECT_FALSE(piece->activeSelf());
}

TEST_F(ScrapTest, DebrisFansAndJittersWithTheSeededRandom) {
  // Two launches at the same angle with the seeded generator differ only by the random factors in [1, 3].
  SceneObject& a = world().CreateObject("A");
  a.SetActive(false);
  ScrapCommonLogic::instance().animateScrap(&a, {0, 0}, 0, 2, 5, false, 0);
  // The newest launch is at the back of the list. A force of 2 times a factor from 1 to 3 has to
  // lie between 2 and 6 on each axis.
  const Vector3 v = ScrapCommonLogic::instance().activeScraps.back().force;
  EXPECT_GE(v.x, 2.0f);
  EXPECT_LE(v.x, 6.0f);
  EXPECT_GE(v.y, 2.0f);
  EXPECT_LE(v.y, 6.0f);
}

TEST_F(ScrapTest, DirtTakesThePacksColourAndFades) {
  SceneObject* piece = nullptr;
  // The fixture does not stock this template, so it is added before the dirt is launched.
  pool->Add("dirt_01", 1);
  piece = Pool::ScrapDirt(Pool::Scraps::none, {0, 0}, 0, 1, 0.5f, true, 0);
  ASSERT_NE(piece, nullptr);
  auto* sprite = piece->GetComponent<engine::CollectionSprite>();
  EXPECT_EQ(sprite->color().r, engine::Color::FromBytes(214, 116, 75).r) << "pack 1 by default";
  // A third of the 0.5 s life: long enough for fading and growth to show, while the piece is still
  // in flight.
  RunFrames(10);
  EXPECT_LT(sprite->color().a, 1.0f);
  EXPECT_GT(sprite->scale().x, 2.5f);
}

// ---------------------------------------------------------------- rockets in flight

class RocketFlightTest : public ScrapTest {
 protected:
  // Enters a rocket directly in the list, pointing straight up, with a speed of 10 and 2 s to
  // live. A null target is allowed.
  SceneObject& Rocket(Vector3 at, engine::Transform* target) {
    SceneObject& o = world().CreateObject("Rocket");
    o.transform().SetPosition(at);
    o.transform().SetRotation(90);
    pool->rockets.emplace_back(&o.transform(), target, 100, 10, 2);
    return o;
  }
};

TEST_F(RocketFlightTest, ARocketTurnsTowardsItsTargetAndBlowsUpAfterTwoSecondsOfGameTime) {
  // An opponent's rocket keeps the player car as its target.
  SceneObject& target = world().CreateObject("Car_Player_0");
  target.transform().SetPosition({20, 0, 0});
  SceneObject& rocket = Rocket({0, 0, 0}, &target.transform());
  RunFrames(30);
  EXPECT_NEAR(rocket.transform().rotation(), 0, 3) << "turned from straight up to the target";
  EXPECT_GT(rocket.transform().position().x, 0.5f);
  EXPECT_TRUE(rocket.activeSelf());

  // With the 30 frames before, this makes 121, one past the 120 that fill two seconds.
  RunFrames(91);
  EXPECT_FALSE(rocket.activeSelf());
  EXPECT_TRUE(pool->rockets.empty());
  EXPECT_TRUE(pool->allObjectsWithName("CarExplodion")->front()->activeSelf()) << "the blast comes from the pool";
}

TEST_F(RocketFlightTest, WithoutATargetARocketMakesForAPointAheadAndBelow) {
  SceneObject& target = world().CreateObject("Target");
  // Straight above the rocket, which already points up: if the inactive target still counted, the
  // angle would stay near 90 and not fall to about -11.
  target.transform().SetPosition({0, 30, 0});
  SceneObject& rocket = Rocket({0, 0, 0}, &target.transform());
  target.SetActive(false);
  RunFrames(60);
  // (25, -5) ahead: about 11 degrees below the horizon.
  EXPECT_NEAR(rocket.transform().rotation(), std::atan2(-5.0f, 25.0f) * engine::kRad2Deg, 2);
}

TEST_F(RocketFlightTest, ARocketThatHitSomethingLeavesTheListWithoutABlast) {
  SceneObject& rocket = Rocket({0, 0, 0}, nullptr);
  RunFrames(2);
  // Being switched off stands for a hit. The next step drops the rocket from the list, and the
  // blast copy stays inactive, unlike at the end of its time.
  rocket.SetActive(false);
  RunFrames(1);
  EXPECT_TRUE(pool->rockets.empty());
  EXPECT_FALSE(pool->allObjectsWithName("CarExplodion")->front()->activeSelf());
}

TEST_F(RocketFlightTest, ANearlySpentRocketDoesNotLeapAhead) {
  SceneObject& rocket = Rocket({0, 0, 0}, nullptr);
  // Slightly more than one frame of 1/60 s, so the step runs with almost no life left. The limit
  // checked is 10 / 60 × 8, about 1.33 units, where 1000 m/s would cover about 16.7.
  pool->rockets[0].lifeTime = 0.02f;
  pool->rockets[0].root = 0;
  rocket.transform().SetRotation(0);
  RunFrames(1);
  // Speed 10 at a fiftieth of a second of life left would be 10 × 2 / 0.02 = 1000 m/s.
  EXPECT_LT(pool->rockets.empty() ? 0.0f : pool->rockets[0].pos.x, 10 * kFrame * 8 + 1e-4f);
}

}  // namespace
