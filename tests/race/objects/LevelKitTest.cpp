// The kit of the race scenes: every component of the level objects' design that a level scene or an
// effect template carries is in at least one of the 48 race scenes. The test prints, for each kind,
// the scenes that hold it (the table of docs/race-kit.md), and fails on a kind that no scene holds.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "race/RaceManager.h"
#include "race/objects/ObjectsActivator.h"
#include "race/objects/BoostParticle.h"
#include "core/effects/DeactivateParticle.h"
#include "core/effects/IgnorePauseParticle.h"
#include "race/objects/props/hazards/CarDestroy.h"
#include "race/objects/props/hazards/Damager.h"
#include "race/objects/props/hazards/DestroyIfCar.h"
#include "race/objects/props/hazards/Explosion.h"
#include "race/objects/props/hazards/ResetCollider.h"
#include "race/objects/props/hazards/StartBurner.h"
#include "race/objects/props/hazards/TutorialTrigger.h"
#include "race/objects/props/hazards/VulcanoBang.h"
#include "race/objects/props/releasers/AwakePhysIfCar.h"
#include "race/objects/props/releasers/Deblocker.h"
#include "race/objects/props/releasers/Deblocker_For_Car.h"
#include "race/objects/props/releasers/ElevatorObj.h"
#include "race/objects/props/releasers/Freezer.h"
#include "race/objects/props/releasers/Pumper.h"
#include "race/objects/props/releasers/Pusher.h"
#include "race/objects/props/releasers/Reverser.h"
#include "race/objects/props/movers/Appear.h"
#include "race/objects/props/movers/Appear1.h"
#include "race/objects/props/movers/BirdScript.h"
#include "race/objects/props/movers/MagicCircle.h"
#include "race/objects/props/movers/PositionRecovery.h"
#include "race/objects/props/movers/RockingTransform.h"
#include "race/objects/props/movers/SpikeController.h"
#include "race/objects/props/movers/TransformChanging.h"
#include "race/objects/props/rotators/CircleRotator.h"
#include "race/objects/props/rotators/CircleRotatorPlayer.h"
#include "race/objects/props/rotators/Rotate.h"
#include "race/objects/props/rotators/Rotator.h"
#include "race/objects/props/rotators/StepRotator.h"
#include "tests/race/TrackRace.h"
#include "tests/support/ProgressFixture.h"

namespace {

class LevelKitTest : public testing_support::ProgressTest {
 protected:
  LevelKitTest() { engine::Log::SetEcho(false); }
  ~LevelKitTest() override { engine::Log::SetEcho(true); }

  /// Pack 1's level `level` in its briefing, its scene loaded as the race starts it (the tutorial
  /// race done).
  bool LoadRace(uint8_t level, const std::string& scene) {
    ProgressManager::levels().active_pack = 1;
    ProgressManager::levels().active_level = level;
    ProgressManager::tutorial().p_tutorRace = 1;
    GameManager::instance().OnStateChange(GameManager::gameState::ToDoList);
    return world().LoadSceneNow(scene);
  }
};

template <class T>
std::pair<std::string, std::function<size_t(engine::World&)>> Kind(const char* name) {
  return {name, [](engine::World& w) { return w.FindObjectsOfType<T>(true).size(); }};
}

TEST_F(LevelKitTest, EveryKindOfTheKitIsRacedInSomeScene) {
  const std::vector<std::pair<std::string, std::function<size_t(engine::World&)>>> kinds = {
      Kind<Explosion>("Explosion"), Kind<Damager>("Damager"), Kind<Deblocker>("Deblocker"), Kind<Pusher>("Pusher"),
      Kind<Reverser>("Reverser"), Kind<Deblocker_For_Car>("Deblocker_For_Car"), Kind<Freezer>("Freezer"),
      Kind<ElevatorObj>("ElevatorObj"), Kind<AwakePhysIfCar>("AwakePhysIfCar"), Kind<Pumper>("Pumper"),
      Kind<ResetCollider>("ResetCollider"), Kind<DestroyIfCar>("DestroyIfCar"), Kind<CarDestroy>("CarDestroy"),
      Kind<VulcanoBang>("VulcanoBang"), Kind<IgnorePauseParticle>("IgnorePauseParticle"),
      Kind<StepRotator>("StepRotator"), Kind<CircleRotator>("CircleRotator"),
      Kind<CircleRotatorPlayer>("CircleRotatorPlayer"), Kind<RockingTransform>("RockingTransform"),
      Kind<Rotator>("Rotator"), Kind<PositionRecovery>("PositionRecovery"), Kind<MagicCircle>("MagicCircle"),
      Kind<TransformChanging>("TransformChanging"), Kind<Appear>("Appear"), Kind<Appear1>("Appear1"),
      Kind<BirdScript>("BirdScript"), Kind<BoostParticle>("BoostParticle"), Kind<StartBurner>("StartBurner"),
      Kind<SpikeController>("SpikeController"), Kind<Rotate>("Rotate"), Kind<TutorialTrigger>("TutorialTrigger"),
      Kind<DeactivateParticle>("DeactivateParticle")};
  std::map<std::string, std::vector<std::string>> holders;
  for (int pack = 1; pack <= 6; ++pack)
    for (int base = 1; base <= 8; ++base) {
      const std::string scene = std::to_string(pack) + "_" + std::to_string(base);
      ResetWorld();
      ASSERT_TRUE(world().LoadSceneNow(scene)) << scene;
      for (const auto& [name, count] : kinds) {
        // A derived kind is not counted as its base (a Pusher is no Deblocker, a Freezer no
        // Deblocker_For_Car, CircleRotatorPlayer no CircleRotator, the Appears no TransformChanging).
        size_t n = count(world());
        if (name == "Deblocker") n -= world().FindObjectsOfType<Pusher>(true).size();
        if (name == "Deblocker_For_Car") n -= world().FindObjectsOfType<Freezer>(true).size();
        if (name == "CircleRotator") n -= world().FindObjectsOfType<CircleRotatorPlayer>(true).size();
        if (name == "TransformChanging")
          n -= world().FindObjectsOfType<Appear>(true).size() + world().FindObjectsOfType<Appear1>(true).size();
        if (n > 0) holders[name].push_back(scene);
      }
    }
  for (const auto& [name, count] : kinds) {
    std::string line;
    for (const std::string& scene : holders[name]) line += (line.empty() ? "" : " ") + scene;
    std::cout << "  " << name << ": " << (line.empty() ? "(none)" : line) << "\n";
    EXPECT_FALSE(holders[name].empty()) << name << " is in no race scene";
  }
}

// Once the race is set up, a prop lies asleep with all its parts while it is outside the object
// activator's window (a spike at rest would otherwise run every frame), and one inside it is awake.
TEST_F(LevelKitTest, PropsOutsideTheActivatorsWindowSleep) {
  ASSERT_TRUE(LoadRace(3, "1_3"));
  RunFrames(2);
  ObjectsActivator* activator = ObjectsActivator::activator();
  ASSERT_NE(activator, nullptr);
  const float x = engine::Camera::main()->transform().position().x, d = activator->distance();
  int asleep = 0, awake = 0;
  auto rootOf = [](engine::Transform* t) {
    while (t->parent()) t = t->parent();
    return t;
  };
  std::vector<engine::Component*> parts;
  for (auto* c : world().FindObjectsOfType<SpikeController>(true)) parts.push_back(c);
  for (auto* c : world().FindObjectsOfType<BirdScript>(true)) parts.push_back(c);
  for (auto* c : world().FindObjectsOfType<CircleRotator>(true)) parts.push_back(c);
  for (auto* c : world().FindObjectsOfType<BoostParticle>(true)) parts.push_back(c);  // the glint at the start
  for (engine::Component* part : parts) {
    const float at = rootOf(&part->transform())->position().x;
    if (at > x + d + 10) {
      EXPECT_FALSE(part->object().activeInHierarchy()) << part->object().name() << " at " << at;
      ++asleep;
    } else if (std::abs(at - x) < d - 10) {
      EXPECT_TRUE(rootOf(&part->transform())->object().activeSelf()) << part->object().name() << " at " << at;
      ++awake;
    }
  }
  EXPECT_GT(asleep, 0) << "props far down the track";
  EXPECT_GT(awake, 0) << "props by the start (camera at " << x << ", window " << d << ")";
}

// The plinth of level 1-2 as the player meets it: the real car drives past its trigger, and the
// platform rises, the gem grows and the crown eases to full size (its goal set where it stands).
TEST_F(LevelKitTest, ThePlinthRisesAndCrownsItselfAsThePlayerCarPasses) {
  ASSERT_TRUE(LoadRace(2, "1_2"));
  RunFrames(1);
  RaceManager* race = RaceManager::instance();
  ASSERT_TRUE(race && race->carController.get());
  auto crowns = world().FindObjectsOfType<Appear1>(true);  // asleep till the car comes near
  ASSERT_EQ(crowns.size(), 1u);
  engine::SceneObject* plinth = &crowns[0]->object();
  ASSERT_EQ(plinth->name(), "Plinth");
  engine::Transform* platform = plinth->transform().Find("Platform");
  engine::Transform* gem = plinth->transform().Find("Gem");
  engine::Transform* crown = plinth->transform().Find("Crown");
  ASSERT_TRUE(platform && gem && crown);
  const float x = plinth->transform().position().x, low = platform->position().y;
  testing_support::TrackRace::Go();
  engine::Transform& car = race->carController->transform();
  for (int frame = 0; frame < 60 * 40 && car.position().x < x + 2; ++frame) {
    testing_support::TrackRace::Steer(*race);
    RunFrames(1);
  }
  ASSERT_GE(car.position().x, x + 2) << "the car reached the plinth";
  RunSeconds(2);
  EXPECT_NEAR(platform->position().y, low + 2.4f, 0.05f);
  EXPECT_GT(gem->localScale().x, 0.5f);
  EXPECT_NEAR(crown->localScale().x, 1.0f, 0.01f);
  EXPECT_NEAR(crown->localScale().y, 1.0f, 0.01f);
}

}  // namespace
