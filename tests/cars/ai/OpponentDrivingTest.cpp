// The real opponents on the player cars' test hills, at the hardest step and with their catch-up
// on all the way: they race the whole stretch, the racers more slowly than the standard starter
// car and the boss more slowly than the fully upgraded one.
#include <gtest/gtest.h>

#include <cmath>

#include "cars/ai/Car2DAIController.h"
#include "core/progress/ProgressManager.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarTest;

class OpponentDrivingTest : public CarTest {
 protected:
  static constexpr float kLength = 300;

  /// Seconds for the player car to pass kLength (0: it did not).
  float DrivePlayer() {
    testing_support::BuildTerrain(world(), -20, kLength + 60);
    Car2DController& car = Car({0, testing_support::HillHeight(0) + 1.2f});
    return Until(car.transform(), 90);
  }

  /// Seconds for the opponent to pass kLength, behind a player car held far ahead.
  float DriveOpponent(int pack, const std::string& model) {
    testing_support::BuildTerrain(world(), -20, kLength + 60);
    Car2DController& far = Car({kLength + 40, testing_support::HillHeight(kLength + 40) + 1.2f}, false);
    Race(&far);
    std::string name = "Car_Enemy_" + std::to_string(pack) + "_" + model;
    engine::SceneObject* object = world().Instantiate(name, {0, testing_support::HillHeight(0) + 1.6f, 0});
    EXPECT_NE(object, nullptr) << name;
    auto* ai = object->GetComponent<Car2DAIController>();
    ai->Init();
    ai->Difficuld(2, 2, 2);
    ai->SetEnabled(true);
    float seconds = Until(ai->transform(), 90);
    EXPECT_TRUE(ai->object().activeSelf()) << name << " wrecked itself";
    return seconds;
  }

  float Until(engine::Transform& car, float limit) {
    for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
      RunFrames(1);
      if (car.position().x > kLength) return static_cast<float>(i + 1) / 60.0f;
    }
    return 0;
  }
};

TEST_F(OpponentDrivingTest, RacersTrailTheStarterAndTheBossTrailsAnUpgradedCar) {
  float starter = DrivePlayer();
  ResetWorld();
  Reload();
  auto& u = ProgressManager::GetCar(0);
  u.engineActLev = u.nitroActLev = u.activeWheel = u.activeAbsorber = 6;
  float upgraded = DrivePlayer();
  ASSERT_GT(starter, 0);
  ASSERT_GT(upgraded, 0);
  for (int pack : {1, 3, 6}) {
    for (const char* model : {"1", "2", "3", "B"}) {
      ResetWorld();
      Reload();
      float seconds = DriveOpponent(pack, model);
      bool boss = std::string(model) == "B";
      EXPECT_GT(seconds, 0) << pack << "_" << model << " did not make it";
      EXPECT_GT(seconds, boss ? upgraded : starter)
          << pack << "_" << model << ": " << seconds << " s against the " << (boss ? "upgraded " : "starter's ")
          << (boss ? upgraded : starter) << " s";
    }
  }
}

}  // namespace
