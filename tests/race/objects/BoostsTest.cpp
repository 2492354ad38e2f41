/*
 * Pins down who may take a pick-up and when, how pooled pick-ups are reused, and how two light
 * effects run frame by frame. For the first part a trigger is laid on the track and a tagged body
 * is sent through it, and the outcome is read from the coin count of a shared bare race, which has
 * to be marked as started before anything counts. The nitro test goes through the pool instead,
 * whose dictionary outlives a change of world. The effects are built inactive, filled in and then
 * switched on, so that they start with their values in place.
 */
#include <gtest/gtest.h>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"
#include "race/RaceManager.h"
#include "tests/support/BareRace.h"
#include "race/objects/BoostEffect.h"
#include "race/objects/BoostParticle.h"
#include "race/objects/Boosts.h"
#include "tests/race/RaceObjectsFixture.h"

using engine::SceneObject;

namespace {

class BoostsTest : public RaceObjectsTest {
 protected:
  BoostsTest() { race = testing_support::BareRace(world()); }

  Boosts& PickUp(Boosts::enBoost kind, float cost, float x) {
    SceneObject& o = world().CreateObject("PickUp");
    o.transform().SetPosition({x, 0, 0});
    o.AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    auto* boost = o.AddComponent<Boosts>();
    boost->BoostType = kind;
    boost->Cost = cost;
    return *boost;
  }

  /// A body of this tag sliding through x = 0 .. 10 in about half a second.
  void DriveThrough(const char* tag) {
    SceneObject& o = world().CreateObject("Driver");
    o.SetTag(tag);
    o.transform().SetPosition({-2, 0, 0});
    auto* body = o.AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetVelocity({24, 0});
    o.AddComponent<engine::BoxCollider2D>();
    // 40 frames at 60 a second and 24 units a second carry the body 16 units, from -2 to about 14,
    // well past a pick-up at 4.
    RunFrames(40);
    world().Destroy(o);
    RunFrames(1);
  }

  RaceManager* race = nullptr;
};

TEST_F(BoostsTest, OnlyThePlayerCarsPartsTakeAPickUpAndOnlyOnceTheRaceRuns) {
  race->isStarted = true;
  Boosts& coin = PickUp(Boosts::enBoost::Coin, 2.7f, 4);
  // The wrong tags go first, so the same coin must still be there for the right one.
  DriveThrough("CarEnemy");
  DriveThrough("Untagged");
  EXPECT_TRUE(coin.object().activeSelf());
  EXPECT_EQ(race->coins, 0);

  DriveThrough("CarMainChild");
  EXPECT_EQ(race->coins, 2) << "a coin's cost is cut to a whole number";
  EXPECT_FALSE(coin.object().activeSelf());
}

TEST_F(BoostsTest, APickUpTouchedBeforeTheStartIsLost) {
  Boosts& coin = PickUp(Boosts::enBoost::Coin, 5, 4);
  DriveThrough("CarMainChild");
  EXPECT_EQ(race->coins, 0);
  EXPECT_TRUE(coin.object().activeSelf());
  // Unlike a taken coin, whose object is switched off, this one stays active and loses only its
  // collider.
  EXPECT_FALSE(coin.GetComponent<engine::Collider2D>()->enabled());
  race->isStarted = true;
  DriveThrough("CarMainChild");
  EXPECT_EQ(race->coins, 0) << "its trigger is off for good";
}

TEST_F(BoostsTest, AFlipsNitroIsMadeOnceAndThenReused) {
  race->isStarted = true;
  BoostsPool::AddBoost(Boosts::enBoost::Nitro, 40, true, {3, 4});
  // A reference into the pool's dictionary, so the later calls show up in it without another
  // lookup.
  auto& made = BoostsPool::BoostDict()[Boosts::enBoost::Nitro];
  ASSERT_EQ(made.size(), 1u);
  SceneObject* nitro = made[0].get();
  EXPECT_FALSE(nitro->activeSelf()) << "it applied itself at once";
  EXPECT_FLOAT_EQ(nitro->GetComponent<Boosts>()->Cost, 40);

  BoostsPool::AddBoost(Boosts::enBoost::Nitro, 75, true, {8, 1});
  EXPECT_EQ(made.size(), 1u);
  EXPECT_EQ(nitro->transform().position(), (engine::Vector3{8, 1, 0}));
  EXPECT_FLOAT_EQ(nitro->GetComponent<Boosts>()->Cost, 75);

  // Laid out inactive with no cost it stays off; a kind outside the four makes nothing.
  BoostsPool::AddBoost(Boosts::enBoost::Nitro, 0, false, {0, 0});
  EXPECT_FALSE(nitro->activeSelf());
  BoostsPool::Create(static_cast<Boosts::enBoost>(7), 5, true, {0, 0});
  // Uses count, because indexing with [] would itself insert the missing kind.
  EXPECT_EQ(BoostsPool::BoostDict().count(static_cast<Boosts::enBoost>(7)), 0u);

  // A new scene takes the made pick-ups with it: the next flip makes one anew.
  ResetWorld();
  testing_support::BareRace(world())->isStarted = true;
  BoostsPool::AddBoost(Boosts::enBoost::Nitro, 40, true, {0, 0});
  // Still one entry: the dead one from the old world gives way to the new one instead of staying
  // beside it. The pointer nitro belongs to the old world and must not be used from the reset on.
  EXPECT_EQ(made.size(), 1u);
  EXPECT_NE(made[0].get(), nullptr);
}

TEST_F(BoostsTest, TheGlowWidensRainsAndNarrowsInThreePhases) {
  SceneObject& effect = world().CreateObject("Glow");
  effect.SetActive(false);
  SceneObject& line = world().CreateObject("Line", &effect.transform());
  line.transform().SetLocalScale({2, 6, 1});
  SceneObject& particle = world().CreateObject("Particle", &effect.transform());
  auto* glow = effect.AddComponent<BoostEffect>();
  // Three seconds make three phases of one second each. The frame counts below add up to 60, 122
  // and 183, so the later checks fall just past the ends at 120 and 180.
  glow->_Time = 3;
  glow->_Line = &line.transform();
  glow->_Particle = &particle.transform();
  glow->Speed = 10;
  effect.SetActive(true);

  RunFrames(1);
  EXPECT_EQ(glow->Particles.size(), 6u) << "five copies and the template itself";
  // The line starts almost closed and opens to the width of 2 it was given above, so that scale is
  // the goal and not the starting point.
  EXPECT_LT(line.transform().localScale().x, 0.5f);
  RunFrames(59);  // one second: the line is as wide as it was made
  EXPECT_NEAR(line.transform().localScale().x, 2, 1e-3f);
  EXPECT_TRUE(particle.activeSelf());
  RunFrames(62);  // the rain is over
  EXPECT_FALSE(particle.activeSelf());
  EXPECT_TRUE(effect.activeSelf());
  RunFrames(61);
  EXPECT_NEAR(line.transform().localScale().x, 0, 1e-3f);
  EXPECT_FALSE(effect.activeSelf());
}

TEST_F(BoostsTest, ASparkleSpriteFadesInForThirteenFramesAndOutForThirteen) {
  SceneObject& holder = world().CreateObject("Sparkle");
  holder.SetActive(false);
  SceneObject& star = world().CreateObject("Star", &holder.transform());
  auto* sprite = star.AddComponent<engine::CollectionSprite>();
  auto* sparkle = holder.AddComponent<BoostParticle>();
  sparkle->Effect_3_1.emplace_back(sprite);
  holder.SetActive(true);  // step 1
  // Switching the holder on has already run step 1, so alpha[n - 1] belongs to step n: index 12 is
  // the 13th step and index 25 the 26th.
  std::vector<float> alpha{sprite->color().a};
  for (int step = 2; step <= 27; ++step) {
    RunFrames(1);
    alpha.push_back(sprite->color().a);
  }
  EXPECT_LT(alpha[11], 1.0f);
  EXPECT_GE(alpha[12], 1.0f) << "13th step";
  EXPECT_GT(alpha[24], 0.0f);
  EXPECT_LE(alpha[25], 1e-4f) << "26th step";
  EXPECT_FALSE(star.activeSelf()) << "27th step";
  // 26 or 27 steps of 0.13 make about 3.4 or 3.5, so the bound of 3 leaves some room.
  EXPECT_GT(star.transform().localPosition().y, 3.0f) << "drifted up 0.13 a frame";
  // The star goes off first; the holder needs one more frame to follow it.
  RunFrames(1);
  EXPECT_FALSE(holder.activeSelf()) << "nothing left to show";
}

}  // namespace
