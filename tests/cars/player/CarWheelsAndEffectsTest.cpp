// The player car's per-wheel pass: ground sensing, grip that follows the engine's spin, blur
// digits, the engine sound states, the damage smoke and the hit sound.
#include <gtest/gtest.h>

#include "cars/player/Car2DController.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::FixtureCarTest;

class CarWheelsAndEffectsTest : public FixtureCarTest {};

/// The sounds need the real sound table and clips, so these run on the real starter car.
class CarSoundsTest : public testing_support::CarTest {
 protected:
  // The state lives in GameManager's instance and not in this fixture, so it is put back to None
  // for whatever runs next.
  ~CarSoundsTest() override { SetState(GameManager::gameState::None); }
  void SetState(GameManager::gameState state) { GameManager::instance().currentState = state; }
};

// CollNum acts as a countdown that ground contact refreshes, so a wheel stays grounded for a few
// frames after it has left the floor.
TEST_F(CarWheelsAndEffectsTest, AWheelIsAirborneOnTheThirdFrameAfterItsLastGroundContact) {
  Floor();
  Car2DController& car = Car({0, 0.8f}, false);
  RunSeconds(1);
  EXPECT_GT(car.Wheels[0].CollNum, 0) << "resting on the ground";
  EXPECT_NE(car.Wheels[0].Point.y, 0);
  // Every body gets the same upward speed, so the hull and wheels leave the ground together
  // instead of the joints dragging some of them back.
  for (auto* body : car.object().GetComponentsInChildren<engine::Rigidbody2D>()) body->SetVelocity({0, 12});
  int frames = 0;
  // The limit of 30 frames ends the loop if the wheel never becomes airborne; the upper bound
  // below then fails.
  while (car.Wheels[0].CollNum > 0 && frames < 30) {
    RunFrames(1);
    ++frames;
  }
  EXPECT_LE(frames, 4);
  // Three or four frames pass, which leaves room for one last contact in the frame after the
  // launch.
  EXPECT_GE(frames, 3);

  // Touching something that is not on the layer "Ground" does not ground the wheel.
  engine::SceneObject& crate = world().CreateObject("Crate");
  auto* box = crate.AddComponent<engine::BoxCollider2D>();
  engine::Collision2D touch;
  touch.collider = box;
  engine::ContactPoint2D point{{1, 2}, {0, 1}, 0};
  // The span only refers to the local point, so the point must outlive every use of touch.
  touch.contacts = std::span<const engine::ContactPoint2D>(&point, 1);
  // Starting from 0 means that a grounded wheel could only be the work of the SetPoint call below.
  car.Wheels[0].CollNum = 0;
  car.Wheels[0].SetPoint(touch, true);
  EXPECT_EQ(car.Wheels[0].CollNum, 0);
  // The contact lies at x = 1, so a 0 here shows that the rejected point was not stored either.
  EXPECT_FLOAT_EQ(car.Wheels[0].Point.x, 0);
}

// Grip is MaxFriction scaled by Speed over MaxSpeed: 1 * 500 / 1000 gives 0.5. Gravity and the
// engine are off, and SpeedCalculate is called by hand, so the values set here are the ones it
// reads.
TEST_F(CarWheelsAndEffectsTest, GripFollowsTheSpinAndBlurFollowsTheWheelsSpeed) {
  engine::Physics2D::SetGravity({0, 0});
  Car2DController& car = Car({0, 20});
  car.EngineModule.Enabled = false;
  car.EngineModule.MaxSpeed = 1000;
  car.EngineModule.Speed = 500;
  for (Car2DController::Wheel& w : car.Wheels) w.MaxFriction = 1;
  car.SpeedCalculate();
  EXPECT_FLOAT_EQ(car.Wheels[0].material->friction(), 0.5f);
  car.EngineModule.MaxSpeed = 0;
  car.SpeedCalculate();
  EXPECT_FLOAT_EQ(car.Wheels[0].material->friction(), 0) << "no spin limit: no grip, and no division by 0";

  struct Case {
    float spin;
    int blur;
    const char* sprite;
  };
  // The cases sit on either side of the first blur step, near 1200, and just past 1900 for the
  // second. The digit after the dot in the sprite name follows WheelSpeedType.
  for (Case c : {Case{1199, 0, "wheel0.0"}, Case{1200.5f, 1, "wheel0.1"}, Case{1900.5f, 2, "wheel0.2"}}) {
    // Each spin is applied as a negative angular velocity, so the blur must go by its size and not
    // its sign.
    car.Wheels[0]._wheel->SetAngularVelocity(-c.spin);
    car.SpeedCalculate();
    EXPECT_EQ(car.Wheels[0].WheelSpeedType, c.blur) << c.spin;
    EXPECT_EQ(car.Wheels[0].WheelSprite()->spriteName(), c.sprite) << c.spin;
  }
}

// The steps build on each other: each EngineSound call is judged against the playedSound left by
// the one before.
TEST_F(CarSoundsTest, EngineSoundsByStateOnlyInTheRace) {
  Floor();
  Car2DController& car = Car();
  RunSeconds(0.5f);
  SetState(GameManager::gameState::ToDoList);
  car.EngineSound(1);
  EXPECT_FALSE(Audio::IsSoundPlaying(std::string("loop_long"))) << "no engine sound in the briefing";
  SetState(GameManager::gameState::Race);
  // Set by hand so that the next call counts as staying at 0 and not as dropping to it, which
  // would play the rev.
  car.playedSound = 0;
  car.EngineSound(0);
  EXPECT_TRUE(Audio::IsSoundPlaying(std::string("loop_short"))) << "staying at 0 keeps the short loop";
  car.EngineSound(1);
  EXPECT_EQ(car.playedSound, 1);
  EXPECT_TRUE(Audio::IsSoundPlaying(std::string("loop_long")));
  car.EngineSound(0);
  EXPECT_TRUE(Audio::IsSoundPlaying(std::string("rev"))) << "dropping to 0 revs once";
  Race(&car).isFinished = true;
  // Once the race is finished, a throttle of 1 no longer keeps the long loop: the car marks itself
  // Finished and changes to car_gas.
  car.EngineSound(1);
  EXPECT_TRUE(car.Finished);
  RunFrames(1);  // a stopped sound counts as playing until its frame is over
  EXPECT_FALSE(Audio::IsSoundPlaying(std::string("loop_long")));
  EXPECT_TRUE(Audio::IsSoundPlaying(std::string("car_gas")));
}

TEST_F(CarWheelsAndEffectsTest, SmokeShowsAtThirtyPercentAndGoesWhenHealed) {
  Car2DController& car = Car({0, 20});
  ASSERT_TRUE(car.particle);
  EXPECT_FALSE(car.particle->object().activeSelf());
  // Losing 69% leaves 31%, just above the limit; the next 1% brings it to about 30% and starts the
  // smoke. Healing 1.1% lifts it to about 31.1% and hides it again.
  car.HealthModule.ChangeHealth(-car.HealthModule.MaxValue * 0.69f);
  EXPECT_FALSE(car.isSmoking);
  car.HealthModule.ChangeHealth(-car.HealthModule.MaxValue * 0.01f);
  EXPECT_TRUE(car.isSmoking);
  EXPECT_TRUE(car.particle->object().activeSelf());
  car.HealthModule.ChangeHealth(car.HealthModule.MaxValue * 0.011f);
  EXPECT_FALSE(car.isSmoking);
  EXPECT_FALSE(car.particle->object().activeSelf());
}

TEST_F(CarSoundsTest, AHitFasterThanTenSoundsAndOneAtTenDoesNot) {
  Car2DController& car = Car({0, 20});
  engine::SceneObject& rock = world().CreateObject("Rock");
  engine::Collision2D hit;
  hit.collider = rock.AddComponent<engine::BoxCollider2D>();
  // The limit itself is silent: the contact is handed over directly, so exactly 10 can be tried,
  // which a simulated collision would hardly hit.
  hit.relativeVelocity = {10, 0};
  car.OnContactBegin(hit);
  EXPECT_FALSE(Audio::IsSoundPlaying(std::string("car_damage")));
  hit.relativeVelocity = {10.1f, 0};
  car.OnContactBegin(hit);
  EXPECT_TRUE(Audio::IsSoundPlaying(std::string("car_damage")));
}

}  // namespace
