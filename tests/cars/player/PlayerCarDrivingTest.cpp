// The real player cars (content/templates/Car_Player_N with the real tables) on hilly ground:
// they drive with the automatic throttle alone, the upgraded car is faster, flips can be done in
// the air with the tilt keys, a drop does not shake a car apart, and the car's own wheels never
// touch its hull or ram while an opponent's blow still hurts, and an opponent wrecked against the
// car does not fling it.
#include <gtest/gtest.h>

#include <cmath>

#include "cars/ai/Car2DAIController.h"
#include "cars/player/Car2DController.h"
#include "cars/player/CarObserver.h"
#include "core/progress/ProgressManager.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarTest;

// Heard on a car's root, which hears every part: contacts of the car's hull or ram with one of its
// own wheels.
class OwnWheelContacts : public engine::Component {
 public:
  int count = 0;
  void OnContactBegin(const engine::Collision2D& c) override {
    if (!c.ownCollider || !c.collider) return;
    const std::string& own = c.ownCollider->object().name();
    const engine::Transform* parent = c.collider->transform().parent();
    bool ownWheel = parent == &transform() && c.collider->object().name().ends_with("Wheel");
    if (ownWheel && (own == "Hull" || own == "Ram")) ++count;
  }
};

class PlayerCarDrivingTest : public CarTest {
 protected:
  struct Run {
    float distance = 0;
    float seconds = 0;
    float worstTilt = 0;
    bool rolledOver = false;
  };

  /// Drives car `number` over the test hills until x passes `length` or the time runs out.
  Run Drive(int number, float length, float limitSeconds) {
    testing_support::BuildTerrain(world(), -20, length + 60);
    ProgressManager::game().activeCar = number;
    float y = testing_support::HillHeight(0) + 1.2f;
    Car2DController& car = Car({0, y}, true, "Car_Player_" + std::to_string(number));
    Run run;
    int frames = static_cast<int>(limitSeconds * 60);
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      float tilt = std::fabs(engine::Mathf::WrapAngle(car.transform().rotation()));
      run.worstTilt = std::max(run.worstTilt, tilt);
      if (tilt > 120) run.rolledOver = true;
      run.distance = car.transform().position().x;
      if (run.distance > length) {
        run.seconds = static_cast<float>(i + 1) / 60.0f;
        break;
      }
    }
    return run;
  }
};

TEST_F(PlayerCarDrivingTest, EveryStandardCarDrivesThreeHundredMetresOfHills) {
  for (int number = 0; number < 5; ++number) {
    ResetWorld();
    Reload();
    Run run = Drive(number, 300, 60);
    EXPECT_GT(run.distance, 300) << "car " << number << " stalled at " << run.distance;
    EXPECT_FALSE(run.rolledOver) << "car " << number << " worst tilt " << run.worstTilt;
  }
}

TEST_F(PlayerCarDrivingTest, TheFullyUpgradedStarterIsFaster) {
  Run standard = Drive(0, 300, 60);
  ResetWorld();
  Reload();
  auto& u = ProgressManager::GetCar(0);
  u.armorActLev = u.engineActLev = u.nitroActLev = u.activeWheel = u.activeAbsorber = u.activeWeapon = 6;
  u.ramSkiner = {1, 1, 1, 1};
  Run upgraded = Drive(0, 300, 60);
  ASSERT_GT(standard.seconds, 0);
  ASSERT_GT(upgraded.seconds, 0);
  EXPECT_LT(upgraded.seconds, standard.seconds * 0.9f) << standard.seconds << " s against " << upgraded.seconds << " s";
  EXPECT_FALSE(upgraded.rolledOver);
}

// Thrown up as off a ramp, with a tilt key held: the left key flips it backwards (counter-
// clockwise, counted negative), the right key forwards, and it lands on its wheels.
TEST_F(PlayerCarDrivingTest, BackAndFrontFlipsInTheAirWithTheTiltKeys) {
  struct Case {
    engine::KeyCode key;
    int expected;
  };
  for (Case c : {Case{engine::KeyCode::LeftArrow, -1}, Case{engine::KeyCode::RightArrow, 1}}) {
    ResetWorld();
    Floor(-50, 200);
    Car2DController& car = Car({0, 0.8f});
    auto* observer = car.object().AddComponent<CarObserver>();
    std::vector<int> flips;
    observer->OnFlipevent.Add([&](int dir) { flips.push_back(dir); });
    RunSeconds(1);
    for (auto* body : car.object().GetComponentsInChildren<engine::Rigidbody2D>()) body->SetVelocity({8, 9});
    input().KeyDown(c.key);
    float held = 0;
    // The keyboard's axis eases back to 0 over a third of a second after the key goes up, and
    // the car turns on until it is 0: a player lets go a good way before the car is level.
    while (std::fabs(observer->rotAccum) < 250 && held < 2.5f) {
      RunFrames(1);
      held += kFrame;
    }
    input().KeyUp(c.key);
    RunSeconds(3);
    ASSERT_EQ(flips.size(), 1u) << "key " << static_cast<int>(c.key);
    EXPECT_EQ(flips[0], c.expected);
    EXPECT_LT(std::fabs(engine::Mathf::WrapAngle(car.transform().rotation())), 30) << "back on its wheels";
  }
}

// A drop of 3 m onto flat ground: the joints hold, the wheels stay at their hubs.
TEST_F(PlayerCarDrivingTest, ADropOfThreeMetresKeepsTheCarTogether) {
  for (int number = 0; number < 5; ++number) {
    ResetWorld();
    Reload();
    ProgressManager::game().activeCar = number;
    Floor(-50, 200);
    Car2DController& car = Car({0, 4}, true, "Car_Player_" + std::to_string(number));
    car.EngineModule.Enabled = false;
    std::vector<engine::Vector3> rest;
    for (const auto& wheel : car.WheelsRigitbodies()) rest.push_back(car.transform().InverseTransformPoint(wheel->transform().position()));
    float worst = 0;
    for (int i = 0; i < 180; ++i) {
      RunFrames(1);
      for (size_t w = 0; w < rest.size(); ++w) {
        engine::Vector3 now = car.transform().InverseTransformPoint(car.WheelsRigitbodies()[w]->transform().position());
        worst = std::max(worst, engine::Vector2::Distance(now.xy(), rest[w].xy()));
      }
    }
    EXPECT_LT(worst, car.SuspensionModule.Distance * 0.5f + 0.35f) << "car " << number;
    EXPECT_LT(std::fabs(engine::Mathf::WrapAngle(car.transform().rotation())), 10) << "car " << number;
    EXPECT_LT(car.transform().position().y, 2) << "car " << number << " landed";
  }
}

// Hard drops onto flat ground and a drive over the hills bottom out the suspension: the wheels
// never touch the car's own hull or ram, and its health is whole. An opponent from its template
// thrown at the hull still hurts.
TEST_F(PlayerCarDrivingTest, OwnWheelsNeverHurtTheCarAnOpponentDoes) {
  for (int number = 0; number < 5; ++number) {
    ResetWorld();
    Reload();
    ProgressManager::game().activeCar = number;
    Floor(-50, 200);
    Car2DController& car = Car({0, 6}, true, "Car_Player_" + std::to_string(number));
    auto* heard = car.object().AddComponent<OwnWheelContacts>();
    RunSeconds(3);
    EXPECT_EQ(heard->count, 0) << "car " << number << ": hull or ram touched by its own wheels";
    EXPECT_FLOAT_EQ(car.HealthModule.Value, car.HealthModule.MaxValue) << "car " << number;
  }

  ResetWorld();
  Reload();
  testing_support::BuildTerrain(world(), -20, 260);
  Car2DController& car = Car({0, testing_support::HillHeight(0) + 1.2f});
  auto* heard = car.object().AddComponent<OwnWheelContacts>();
  RunSeconds(12);
  EXPECT_EQ(heard->count, 0) << "over the hills";
  EXPECT_GT(car.transform().position().x, 100);

  ResetWorld();
  Reload();
  Floor(-50, 200);
  Car2DController& player = Car({0, 0.8f});
  player.EngineModule.Enabled = false;
  RunSeconds(1);
  const float whole = player.HealthModule.Value;
  ASSERT_GT(whole, 0);
  engine::SceneObject* opponent = world().Instantiate("Car_Enemy_1_2", {-8, 1.6f, 0});
  ASSERT_NE(opponent, nullptr);
  opponent->GetComponent<Car2DAIController>()->Init();
  for (auto* body : opponent->GetComponentsInChildren<engine::Rigidbody2D>()) body->SetVelocity({25, 0});
  RunSeconds(1);
  EXPECT_LT(player.HealthModule.Value, whole) << "the opponent's blow";
}

// An opponent of pack 2 from its template catches the driving car up from behind at full throttle
// with only 2 points left, climbs its tail and is wrecked there by the blow, as on the levels of
// pack 2. The two cars' wheels spin against each other; the car feels the blow and the wreck, but
// is never thrown (it once shot up at 50 m/s).
TEST_F(PlayerCarDrivingTest, AnOpponentWreckedAgainstTheCarDoesNotFlingIt) {
  // The opponent's speed over the car's, in m/s.
  for (float faster : {6.0f, 12.0f}) {
    ResetWorld();
    Reload();
    Floor(-50, 900);
    Car2DController& player = Car({0, 0.8f});
    Race(&player);
    RunSeconds(2);
    const engine::Vector2 at = player.transform().position().xy();
    engine::SceneObject* opponent = world().Instantiate("Car_Enemy_2_2", {at.x - 6, 1.4f, 0});
    ASSERT_NE(opponent, nullptr);
    auto* ai = opponent->GetComponent<Car2DAIController>();
    ai->Init();
    ai->Difficuld(2, 2, 2);
    ai->SetEnabled(true);
    ai->HealthModule.Value = 2;
    const engine::Vector2 start = player.rigidbody->velocity();
    for (auto* body : opponent->GetComponentsInChildren<engine::Rigidbody2D>()) body->SetVelocity({start.x + faster, 0});

    engine::Vector2 last = start;
    float worstChange = 0, worstRise = 0;
    for (int i = 0; i < 180; ++i) {
      RunFrames(1);
      const engine::Vector2 v = player.rigidbody->velocity();
      worstChange = std::max(worstChange, (v - last).Length());
      worstRise = std::max(worstRise, v.y);
      last = v;
    }
    EXPECT_FALSE(opponent->activeSelf()) << "+" << faster << " m/s: the opponent was not wrecked against the car";
    EXPECT_LT(worstChange, 12) << "+" << faster << " m/s: the car's speed changed by that much in a frame";
    EXPECT_LT(worstRise, 8) << "+" << faster << " m/s: the car rose that fast";
  }
}

}  // namespace
