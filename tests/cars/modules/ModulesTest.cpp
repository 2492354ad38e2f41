// The module frame's tank, the engine, the suspension and the turbo, on real bodies.
#include <gtest/gtest.h>

#include <cmath>

#include "cars/modules/Car2DEngineModuleBase.h"
#include "cars/modules/Car2DModuleBase.h"
#include "cars/modules/Car2DPowerModuleBase.h"
#include "cars/modules/Car2DSuspensionModuleBase.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarTest;
using Barrel = Car2DModuleBase::Barrel;

// Builds modules by hand, runs them for frames, scaled seconds or one physics step, and compares
// the outcome with worked figures. The case tables run through one loop each; where a body is
// involved the loop calls ResetWorld first, so no speed carries over into the next case. Time
// scale is shared by the whole engine, so a test that stops time sets it back to 1 before it
// measures anything that should move. Modules are set up in a fixed order: fields first, then Init
// or Start, then Enabled, then the call under test.
class ModulesTest : public CarTest {};

// Increase takes a percentage of MaxValue, not units: 50 on a tank of 10 adds 5, so 5 becomes 10.
// Use takes one UsageValue, so 7 less 2 leaves 5, and 0.4 less 1 stops at 0.
TEST_F(ModulesTest, TankIncreaseAndDrawStepStayWithinCapacity) {
  struct Case {
    float value, maxValue, usage;
    bool increase;  // else one draw step
    float amount, expected;
  };
  const Case cases[] = {
      {4, 10, 1, true, 0, 4},     // Increase(0) changes nothing
      {3, 10, 1, true, 100, 10},  // Increase(100) fills
      {10, 10, 1, true, 50, 10},  // a full tank stays full
      {5, 10, 1, true, 50, 10},   // half of 10 onto 5
      {0.4f, 10, 1, false, 0, 0}, // a draw below one usage leaves exactly 0
      {7, 10, 2, false, 0, 5},
  };
  for (const Case& c : cases) {
    Barrel tank;
    tank.Value = c.value;
    tank.MaxValue = c.maxValue;
    tank.UsageValue = c.usage;
    int raised = 0;
    tank.OnValueChangedEvent.Add([&] { ++raised; });
    if (c.increase) tank.Increase(c.amount);
    else tank.Use();
    EXPECT_FLOAT_EQ(tank.Value, c.expected) << c.value << " " << c.amount;
    // The event fires once per call even when the value stays the same, as with Increase(0) or a
    // full tank, so a listener must not read it as proof of a change.
    EXPECT_EQ(raised, 1);
  }
}

TEST_F(ModulesTest, TankDrainsPerFrameRefillsOverTimeAndHoldsWhileTimeStands) {
  engine::Time::SetTimeScale(0);
  Barrel drawn;
  drawn.MaxValue = drawn.Value = 5;
  // Use(true) starts a continuous draw and takes nothing by itself: the tank still holds 5 after
  // ten frames of stopped time.
  drawn.Use(true);
  drawn.Start();
  Barrel resting;
  resting.MaxValue = 10;
  resting.Restore = true;
  // Refilling spreads the whole capacity over RestoreTime: 10 over 5 seconds is 2 a second.
  resting.RestoreTime = 5;
  resting.Start();
  RunFrames(10);
  EXPECT_FLOAT_EQ(drawn.Value, 5) << "a held turbo must not drain while time stands";
  EXPECT_FLOAT_EQ(resting.Value, 0);

  engine::Time::SetTimeScale(1);
  // Draining counts frames, not seconds: three frames at a usage of 1 take 5 down to 2. The refill
  // beside it follows scaled time, so only the drain depends on the frame rate.
  RunFrames(3);
  EXPECT_FLOAT_EQ(drawn.Value, 2) << "one usage per rendered frame";
  RunFrames(57);
  EXPECT_FLOAT_EQ(drawn.Value, 0);
  EXPECT_NEAR(resting.Value, 2 * 60 * kFrame, 0.05f) << "2 a second of scaled time";
  // Five seconds alone would add 10 to what is already there, so reading exactly 10 shows the
  // refill stopping at MaxValue.
  RunSeconds(5);
  EXPECT_FLOAT_EQ(resting.Value, 10);
}

TEST_F(ModulesTest, TankWithoutRestoreTimeStaysPut) {
  Barrel tank;
  tank.MaxValue = 10;
  tank.Value = 3;
  tank.Restore = true;
  // The refill rate is capacity over RestoreTime, which has no finite value at zero. The tank must
  // stay at 3 rather than jump to full.
  tank.RestoreTime = 0;
  tank.Start();
  RunFrames(5);
  EXPECT_FLOAT_EQ(tank.Value, 3);
}

TEST_F(ModulesTest, DisableHidesAfterScaledSecondsOnly) {
  Car2DEngineModuleBase module;
  engine::SceneObject& pilot = world().CreateObject("Player");
  module.Disable(&pilot, 1);
  // Three real seconds pass with time stopped. If the delay ran on unscaled time, the pilot would
  // already be hidden here.
  engine::Time::SetTimeScale(0);
  RunSeconds(3);
  EXPECT_TRUE(pilot.activeSelf());
  engine::Time::SetTimeScale(1);
  // The two checks bracket the one-second mark, 58 frames before it and 61 after, so rounding in
  // the summed frame times cannot decide the result.
  RunFrames(58);
  EXPECT_TRUE(pilot.activeSelf());
  RunFrames(3);
  EXPECT_FALSE(pilot.activeSelf());
}

TEST_F(ModulesTest, HostIsMadeAnewInEachScene) {
  _monoBehavior& first = _monoBehavior::instance();
  EXPECT_EQ(first.object().name(), "_car2dModuleBase");
  EXPECT_EQ(&_monoBehavior::instance(), &first);
  // Loading a scene destroys the host, so the reference held in first must not be used from here
  // on. The checks below look the new host up by name instead.
  world().LoadSceneNow("Empty");
  EXPECT_EQ(world().Find("_car2dModuleBase"), nullptr);
  _monoBehavior& second = _monoBehavior::instance();
  EXPECT_EQ(world().Find("_car2dModuleBase"), &second.object()) << "made in the new scene";
  EXPECT_EQ(world().Find("_car2dModuleBase")->GetComponent<_monoBehavior>(), &second);
  EXPECT_EQ(&_monoBehavior::instance(), &second);
}

// The engine's torque limit holds per wheel and per direction: measured on a real wheel by the
// spin one physics step adds.
TEST_F(ModulesTest, EngineTorqueOnlyBelowTheLimitInTheWantedDirection) {
  struct Case {
    float spin, direction;
    bool driven;
  };
  const Case cases[] = {
      {-1000.5f, 1, false},  // clockwise at the limit: forward adds nothing (the body keeps radians)
      {-999, 1, true},
      {-500, -1, true},   // backward on a wheel spinning forward: full torque
      {1000.5f, -1, false},
      {500, 1, true},     // the wrong way round always gets it
  };
  for (const Case& c : cases) {
    ResetWorld();
    engine::Rigidbody2D& wheel = Wheel(c.spin);
    Car2DEngineModuleBase engine;
    engine.MaxSpeed = 1000;
    engine.Torque = 1;
    engine.Init({&wheel}, nullptr);
    engine.Enabled = true;
    engine.Move(c.direction);
    // Speed is a magnitude without direction, so the limit check needs the sign of the spin as
    // well: -500 and 500 give the same Speed.
    EXPECT_FLOAT_EQ(engine.Speed, std::fabs(c.spin));
    // One step is run directly, so the change in spin comes from a single Move.
    engine::PhysicsWorld::Of(world()).OnPhysicsStep(0.02f);
    float change = wheel.angularVelocity() - c.spin;
    // Driving forward spins a wheel clockwise, which is negative. Multiplying by the direction
    // makes a driven change negative both ways: forward gives minus times 1, backward gives plus
    // times -1.
    if (c.driven) EXPECT_LT(change * c.direction, -1) << c.spin << " " << c.direction;
    else EXPECT_NEAR(change, 0, 0.01f) << c.spin << " " << c.direction;
  }
}

TEST_F(ModulesTest, EngineBreakHoldsOnlyOnceSetUp) {
  engine::SceneObject& car = world().CreateObject("Car");
  auto* body = car.AddComponent<engine::Rigidbody2D>();
  Car2DEngineModuleBase engine;
  // Before Init the brake ignores even a car passed to it; after Init it works with a null
  // argument, because the body was found at set-up.
  engine.Break(true, &car);
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints2D::None);
  engine.Init({}, &car);
  engine.Break(true, nullptr);
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints2D::FreezePositionX);
  // Releasing the brake clears every constraint, including a FreezeRotation that the brake did not
  // set.
  body->SetConstraints(engine::RigidbodyConstraints2D::FreezePositionX | engine::RigidbodyConstraints2D::FreezeRotation);
  engine.Break(false, nullptr);
  EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints2D::None);

  // Each step multiplies the current MaxSpeed by 1.1 and remembers nothing: the first call has no
  // effect once 100 is assigned, then 100 becomes 110 and 121.
  engine.ChangeDifficult(1);
  engine.MaxSpeed = 100;
  engine.ChangeDifficult(1);
  engine.ChangeDifficult(1);
  EXPECT_NEAR(engine.MaxSpeed, 121, 1e-3);
}

// Angle reads like the hours on a clock face, 30 degrees each: 0 is up, 3 is right, 6 is down. The
// body's rotation is added, so 3 on a body raised by 30 degrees points to (0.87, 0.5).
TEST_F(ModulesTest, TurboPushesAlongAngleTurningWithTheBody) {
  struct Case {
    float angle, bodyDegrees;
    engine::Vector2 expected;
  };
  const Case cases[] = {
      {0, 0, {0, 1}},
      {3, 0, {1, 0}},
      {3, 30, {std::cos(30 * engine::kDeg2Rad), std::sin(30 * engine::kDeg2Rad)}},  // nose up: along the body
      {6, 0, {0, -1}},
  };
  for (const Case& c : cases) {
    ResetWorld();
    engine::Rigidbody2D& body = Wheel();
    body.transform().SetRotation(c.bodyDegrees);
    Car2DPowerModuleBase turbo;
    turbo.Angle = c.angle;
    turbo.Power = 10;
    // Value is never assigned here, yet the push needs a filled tank: Init fills it, so MaxValue
    // has to be set first.
    turbo.barrel.MaxValue = 10;
    turbo.Init({&body});
    turbo.Enabled = true;
    engine::Vector3 d = turbo.PowerDirection();
    EXPECT_NEAR(d.x, c.expected.x, 1e-4) << c.angle << " " << c.bodyDegrees;
    EXPECT_NEAR(d.y, c.expected.y, 1e-4) << c.angle << " " << c.bodyDegrees;

    turbo.UsePower(true);
    engine::PhysicsWorld::Of(world()).OnPhysicsStep(0.02f);
    engine::Vector2 v = body.velocity();
    EXPECT_NEAR(v.x, c.expected.x * 10 * 0.02f, 1e-3);
    EXPECT_NEAR(v.y, c.expected.y * 10 * 0.02f, 1e-3);
  }
}

TEST_F(ModulesTest, TurboFromAnEmptyTankOrWhenOffPushesNothing) {
  struct Case {
    float value;
    bool enabled, pushes;
    float after;
  };
  // The tank needs at least 0.05 to push. At 0.04 the remainder is dropped to 0, while 0.05 pushes
  // and is still there, since no frame runs to drain it. A switched-off turbo leaves its 5 alone.
  const Case cases[] = {{0.04f, true, false, 0}, {0.05f, true, true, 0.05f}, {5, false, false, 5}};
  for (const Case& c : cases) {
    ResetWorld();
    engine::Rigidbody2D& body = Wheel();
    Car2DPowerModuleBase turbo;
    turbo.Power = 10;
    turbo.barrel.MaxValue = 10;
    turbo.Init({&body});
    // Set after Init, which would otherwise leave the tank full.
    turbo.barrel.Value = c.value;
    turbo.Enabled = c.enabled;
    turbo.UsePower(true);
    // isUsed follows the request, not the push: it is true for the enabled turbo with an empty
    // tank.
    EXPECT_EQ(turbo.isUsed, c.enabled);
    EXPECT_FLOAT_EQ(turbo.barrel.Value, c.after);
    engine::PhysicsWorld::Of(world()).OnPhysicsStep(0.02f);
    EXPECT_EQ(body.velocity().Length() > 0.01f, c.pushes) << c.value;
  }
}

TEST_F(ModulesTest, TurboDifficultyRaisesPowerAndCapacity) {
  Car2DPowerModuleBase turbo;
  turbo.Power = 10;
  turbo.barrel.MaxValue = 10;
  turbo.barrel.UsageValue = 12;
  turbo.barrel.Restore = true;
  turbo.barrel.RestoreTime = 10;
  turbo.ChangeDifficult(1);
  EXPECT_FLOAT_EQ(turbo.Power, 11);
  // The first step lowers a usage of 12 to 11, while the second leaves 20 as it is.
  EXPECT_FLOAT_EQ(turbo.barrel.UsageValue, 11);
  EXPECT_FLOAT_EQ(turbo.barrel.RestoreTime, 8);
  turbo.barrel.UsageValue = 20;
  turbo.ChangeDifficult(2);
  EXPECT_FLOAT_EQ(turbo.barrel.UsageValue, 20) << "no cap at the second step";
}

}  // namespace
