// The player car's set-up from the tables, its steering and speed cap, and its two deaths, on the
// small fixture car (tests/fixtures/cars) driving on real physics.
#include <gtest/gtest.h>

#include <cmath>

#include "cars/ai/Car2DAIController.h"
#include "cars/player/Car2DController.h"
#include "cars/player/RamTrigger.h"
#include "core/progress/ProgressManager.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::FixtureCarTest;

// Builds the fixture car through its full set-up and then reads its modules or lets it drive,
// steer, crash and ram. Upgrade writes levels into the shared progress data, so it has to run
// before the car is created, because set-up reads them. Tests of pure motion switch gravity off
// and place the car high up, where no contact disturbs it. The death and ram tests also create a
// race, whose TakeRevive flag decides whether a death is final. Health changes go through the
// health module, and the controller reacts to them.
class Car2DControllerTest : public FixtureCarTest {
 protected:
  void Upgrade(int car, int armour, int engine, int nitro, std::vector<int> rams, int weapon) {
    ProgressManager::game().activeCar = car;
    auto& u = ProgressManager::GetCar(car);
    u.armorActLev = armour;
    u.engineActLev = engine;
    u.nitroActLev = nitro;
    u.ramSkiner = std::move(rams);
    u.activeWeapon = weapon;
  }
};

// Start values from "CarStartValue_" + car (4 in the tournament), upgrades from "CarSettings" +
// car, none for cars 2 and 3 and the ghost copy; a level the table lacks keeps the start value.
TEST_F(Car2DControllerTest, InitTakesStartValuesAndUpgradesFromTheTables) {
  struct Case {
    const char* what;
    int car;
    bool tournament;
    const char* name;
    float health, maxSpeed, turboCapacity, ramBase, ramCoef, dmg;
  };
  // The start figures reveal which record was read: ram base is the record number plus 1 and
  // damage is 30 plus the number. In the tournament row 5 and 34 therefore point to record 4,
  // while the capacity of 71, against 70 for car 0, comes from the upgrades of car 1.
  const Case cases[] = {
      {"starter, upgraded", 0, false, "", 160, 1400, 70, 1, 1.75f, 30},
      {"tournament", 1, true, "", 160, 1400, 71, 5, 1.75f, 34},
      {"built-in car 2", 2, false, "", 102, 1020, 52, 3, 1, 32},
      {"built-in car 3", 3, false, "", 103, 1030, 53, 4, 1, 33},
      {"ghost copy", 0, false, "Ghost", 100, 1000, 50, 1, 1, 30},
  };
  for (const Case& c : cases) {
    ResetWorld();
    Reload();
    // The flag and the levels are set after Reload and before Car, which reads them during set-up.
    ProgressManager::levels().isTurnire = c.tournament;
    // Armour 2, engine 3, nitro 1, two rams, and a weapon level the table lacks.
    Upgrade(c.car, 2, 3, 1, {1, 1, -1, -1}, 3);
    // Cleared so that the warning looked for below can only come from this car's set-up, not from
    // an earlier case.
    log().Clear();
    Car2DController& car = Car({0, 1}, false, "Car_Player_0", c.name);
    EXPECT_FLOAT_EQ(car.HealthModule.MaxValue, c.health) << c.what;
    // maxHp keeps the upgraded capacity; the revive steps in the later tests refill health from
    // it.
    EXPECT_FLOAT_EQ(car.maxHp, c.health) << c.what;
    EXPECT_FLOAT_EQ(car.EngineModule.MaxSpeed, c.maxSpeed) << c.what;
    EXPECT_FLOAT_EQ(car.TurboModule.barrel.MaxValue, c.turboCapacity) << c.what;
    EXPECT_FLOAT_EQ(car.TurboModule.barrel.Value, c.turboCapacity) << c.what << ": the tank starts full";
    EXPECT_FLOAT_EQ(car.RamDamageBase, c.ramBase) << c.what;
    EXPECT_FLOAT_EQ(car.RamDamageCoef, c.ramCoef) << c.what;
    EXPECT_FLOAT_EQ(car.WeaponModule.dmg, c.dmg) << c.what;
    // Two rams raise the coefficient to 1.75, and without upgrades it stays 1, so it tells the two
    // kinds of row apart.
    bool upgraded = c.ramCoef != 1;
    // Levels count from 1 and table entries from 0: weapon level 3 asks for entry 2, which is
    // missing. The damage then stays at its start value, 30 or 34.
    EXPECT_EQ(log().Contains(engine::LogLevel::Warning, "Rockets has no entry 2"), upgraded) << c.what;
    std::string body = car.SkinerModule().BodySkin.BodySprites->spriteName();
    EXPECT_EQ(body, upgraded ? "body2.0" : "body0.0") << c.what << ": only upgraded cars are dressed";
  }
}

TEST_F(Car2DControllerTest, InitBuildsHubsAndFindsThePartsOfTheTemplate) {
  Car2DController& car = Car();
  EXPECT_EQ(car.WheelsRigitbodies().size(), 2u);
  EXPECT_EQ(car.WheelsRigitbodies()[0]->object().name(), "RearWheel");
  EXPECT_EQ(car.SuspensionModule.Springs.size(), 2u);
  int hubs = 0;
  // The comparison adds 1 for each child named Hub; one is expected per wheel.
  for (engine::Transform* child : car.transform().children()) hubs += child->object().name() == "Hub";
  EXPECT_EQ(hubs, 2);
  auto parts = car.BodyObjects();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0]->name(), "Body0");
  EXPECT_EQ(parts[1]->name(), "Hull");
  EXPECT_FALSE(car.Player()->object().activeSelf()) << "the pilot hides until he is thrown out";
  // Asserted rather than expected, because the next lines dereference it.
  ASSERT_TRUE(car.TurboModule.TurboTransform);
  EXPECT_NEAR(car.TurboModule.TurboTransform->position().x, -1.0f, 1e-4) << "made at the rear wheel";
  EXPECT_NEAR(car.TurboModule.TurboTransform->position().y, 0.8f - 0.35f + 0.42f, 1e-4);
  EXPECT_EQ(car.Wheels.size(), 2u);
  EXPECT_FLOAT_EQ(car.Wheels[0].MaxFriction, 0.8f) << "the wheels' friction of the start values";
}

TEST_F(Car2DControllerTest, SteeringFollowsButtonsKeyboardAndTilt) {
  engine::Physics2D::SetGravity({0, 0});
  Car2DController& car = Car({0, 20});
  engine::Rigidbody2D& body = *car.GetComponent<engine::Rigidbody2D>();
  const float rate = car.SuspensionModule.RotationAcceleration;
  auto turn = [&] {
    // One frame is enough to reach the full rate, so steering sets the angular velocity outright
    // instead of building it up.
    RunFrames(1);
    return body.angularVelocity();
  };
  // The sign flips between command and turn: -1 gives a positive, counter-clockwise rate.
  car.rotationUse = -1;
  EXPECT_NEAR(turn(), rate, 0.5f) << "Left turns counter-clockwise";
  car.rotationUse = 1;
  EXPECT_NEAR(turn(), -rate, 0.5f);
  car.rotationUse = 0;
  EXPECT_NEAR(turn(), 0, 0.5f) << "no button stops the turning";

  // The keyboard overrides the buttons while held and clears the command once let go.
  car.rotationUse = -1;
  input().KeyDown(engine::KeyCode::RightArrow);
  RunFrames(5);
  EXPECT_GT(car.rotationUse, 0);
  EXPECT_NEAR(body.angularVelocity(), -rate, 0.5f);
  input().KeyUp(engine::KeyCode::RightArrow);
  // The command does not drop the moment the key is let go; forty frames give it time to settle at
  // exactly 0.
  RunFrames(40);
  EXPECT_FLOAT_EQ(car.rotationUse, 0);
  EXPECT_FALSE(car.once);
  car.rotationUse = -1;
  EXPECT_NEAR(turn(), rate, 0.5f) << "a button works again after the keyboard let go";

  // Tilt: below 0.15 no command at all; else x × −2, clamped.
  car.isTilt = true;
  struct Tilt {
    float x, expected;
    bool commanded;
  };
  // The product is the share of the full rate, already signed like the turn: -0.6 gives 1.2, cut
  // to 1, and 0.3 gives -0.6.
  for (Tilt t : {Tilt{-0.6f, rate, true}, Tilt{0.3f, -0.6f * rate, true}, Tilt{0.1f, 0, false}}) {
    input().SetAcceleration({t.x, 0, 0});
    // A spin that no command would produce. It separates "no command", which leaves about 33, from
    // a command of 0, which would stop the body.
    body.SetAngularVelocity(33);
    float after = turn();
    if (t.commanded) EXPECT_NEAR(after, t.expected, 0.5f) << t.x;
    else EXPECT_NEAR(after, 33, 6) << t.x << ": the body keeps turning as it did (the hubs slow it a little)";
  }
}

TEST_F(Car2DControllerTest, SpeedCapTableAndTimeScaleZero) {
  engine::Physics2D::SetGravity({0, 0});
  Car2DController& car = Car({0, 30}, true);
  car.EngineModule.Enabled = false;  // no throttle: only the cap moves the speed
  struct Case {
    engine::Vector2 velocity, expected;
  };
  // Above 70 the cap scales only the horizontal part, by 70 over the full speed. For (80, 60) the
  // speed is 100, so x becomes 80 × 0.7 = 56 and y stays 60.
  for (Case c : {Case{{80, 0}, {70, 0}}, Case{{80, 60}, {56, 60}}, Case{{-80, 0}, {-70, 0}}, Case{{60, 0}, {60, 0}}}) {
    // Every body of the car gets the same velocity; otherwise the joints would drag the hull
    // towards slower wheels and blur the result.
    for (auto* body : car.object().GetComponentsInChildren<engine::Rigidbody2D>()) body->SetVelocity(c.velocity);
    // Exactly one frame: (56, 60) is still about 82 long, so another frame would cut x again.
    RunFrames(1);
    engine::Vector2 v = car.GetComponent<engine::Rigidbody2D>()->velocity();
    EXPECT_NEAR(v.x, c.expected.x, 0.3f) << c.velocity.x << "," << c.velocity.y;
    EXPECT_NEAR(v.y, c.expected.y, 0.3f);
  }
  engine::Time::SetTimeScale(0);
  for (auto* body : car.object().GetComponentsInChildren<engine::Rigidbody2D>()) body->SetVelocity({80, 0});
  car.rotationUse = -1;
  RunFrames(3);
  EXPECT_FLOAT_EQ(car.GetComponent<engine::Rigidbody2D>()->velocity().x, 80) << "no cap while time stands";
  EXPECT_NEAR(car.GetComponent<engine::Rigidbody2D>()->angularVelocity(), 0, 1e-3) << "no input either";
}

TEST_F(Car2DControllerTest, DrivesItselfForwardOnceReleased) {
  Floor();
  Car2DController& car = Car({0, 0.8f}, false);
  // The car is built disabled and braked. The brake takes null because set-up has already given
  // the engine its car.
  car.EngineModule.Break(true, nullptr);
  RunSeconds(1);
  EXPECT_NEAR(car.transform().position().x, 0, 0.01f) << "held before the start";
  car.EngineModule.Break(false, nullptr);
  car.SetEnabled(true);
  RunSeconds(3);
  EXPECT_GT(car.transform().position().x, 10);
  EXPECT_GT(car.EngineModule.Speed, 900) << "the rear wheel spins near its limit";
  // Wheel friction grows with spin: the start value of 0.8 is scaled by Speed over MaxSpeed, so at
  // nine tenths of the limit it is 0.72.
  EXPECT_NEAR(car.Wheels[0].material->friction(), 0.8f * car.EngineModule.Speed / car.EngineModule.MaxSpeed, 1e-3);
}

TEST_F(Car2DControllerTest, FirstDeathHidesTheCarSecondThrowsWheelsAndPilot) {
  Floor();
  Car2DController& car = Car();
  RaceManager& race = Race(&car);
  RunFrames(5);
  // TakeRevive is still false, so this death only hides the car: the modules stay enabled and the
  // wheels stay attached, ready for the car to be shown again.
  car.HealthModule.ChangeHealth(-1000);
  EXPECT_FALSE(car.object().activeSelf()) << "the race's car is hidden for the revive offer";
  EXPECT_TRUE(car.Enabled()) << "its modules stay as they were";
  EXPECT_EQ(car.WheelsRigitbodies()[0]->transform().parent(), &car.transform());

  // The revive shows the car again and builds its parts anew.
  race.TakeRevive = true;
  car.object().SetActive(true);
  // Capacity and value are restored before Init, which then rebuilds the damageable parts.
  car.HealthModule.MaxValue = car.maxHp;
  car.HealthModule.Value = car.maxHp;
  // The callback is empty, yet the next death is still handled, so the controller's reaction does
  // not depend on it.
  car.HealthModule.Init([](uint8_t, float) {}, car.BodyObjects(), 3);
  EXPECT_FLOAT_EQ(car.HealthModule.Value, car.maxHp);
  RunFrames(2);
  car.HealthModule.ChangeHealth(-1000);
  EXPECT_FALSE(car.object().activeSelf());
  EXPECT_FALSE(car.Enabled());
  EXPECT_FALSE(car.enabled()) << "the controller itself stops";
  // The wheels must leave the car's hierarchy, or hiding the car would hide them too. The same
  // goes for the pilot below.
  for (const auto& wheel : car.WheelsRigitbodies()) EXPECT_EQ(wheel->transform().parent(), nullptr);
  engine::Transform* pilot = car.Player();
  EXPECT_TRUE(pilot->object().activeSelf());
  EXPECT_EQ(pilot->parent(), nullptr);
  EXPECT_NE(pilot->object().GetComponent<engine::Rigidbody2D>(), nullptr);
  RunSeconds(4.1f);
  EXPECT_FALSE(pilot->object().activeSelf()) << "hidden 4 seconds later";
}

// One hull reporter and one subscription however often the car is set up: after a revive a hull
// hit costs once, not twice.
TEST_F(Car2DControllerTest, AHullHitAfterTheReviveCostsOnce) {
  Car2DController& car = Car();
  RaceManager& race = Race(&car);
  race.TakeRevive = true;
  engine::SceneObject& hull = car.transform().Find("Hull")->object();
  // The first pass uses the set-up made by Car, the second repeats Init as a revive does.
  for (int setUp = 0; setUp < 2; ++setUp) {
    car.HealthModule.MaxValue = car.maxHp;
    car.HealthModule.Value = car.maxHp;
    if (setUp) car.HealthModule.Init([](uint8_t, float) {}, car.BodyObjects(), 3);
    EXPECT_EQ(hull.GetComponents<CarComponentDamage>().size(), 1u);
    float before = car.HealthModule.Value;
    // A hit of 4 must cost 4; a second subscription would make it 8.
    hull.GetComponent<CarComponentDamage>()->ElementDamageEvent.Raise(255, -4);
    EXPECT_FLOAT_EQ(car.HealthModule.Value, before - 4) << "set-up " << setUp;
  }
  EXPECT_EQ(car.HealthModule.ElementHealth.size(), 1u) << "the parts of the first set-up, no more";
}

TEST_F(Car2DControllerTest, RamsEveryOtherContactAndCountsAKillBeforeTheMessage) {
  Car2DController& car = Car({0, 20});
  Race(&car);
  car.RamDamageCoef = 1.5f;
  car.GetComponent<engine::Rigidbody2D>()->SetVelocity({20, 0});
  RunFrames(1);
  // Set again after the frame, so that the car meets the opponent at close to 20 whatever the
  // frame did to its speed.
  car.GetComponent<engine::Rigidbody2D>()->SetVelocity({20, 0});

  engine::SceneObject& opponent = world().CreateObject("Opponent");
  auto* ai = opponent.AddComponent<Car2DAIController>();
  // Little enough for one ram to kill: 1.5 × 20 / 10 makes 3 damage for each point of
  // RamDamageBase.
  ai->HealthModule.MaxValue = 2;
  // The contact reports the collider of a child object, so the ram has to find the opponent's
  // controller further up the hierarchy.
  engine::SceneObject& part = world().CreateObject("Bumper", &opponent.transform());
  auto* collider = part.AddComponent<engine::BoxCollider2D>();
  engine::SceneObject& single = world().CreateObject("Part0", &opponent.transform());
  single.AddComponent<engine::BoxCollider2D>();
  ai->HealthModule.Init(nullptr, {&single}, 1);
  ai->HealthModule.Enabled = true;

  auto* ram = car.transform().Find("Ram")->object().GetComponent<RamTrigger>();
  engine::Collision2D hit;
  hit.collider = collider;
  int killsBefore = ProgressManager::game().statistics.killsByRam;
  float speed = car.GetComponent<engine::Rigidbody2D>()->velocity().Length();
  ram->OnContactBegin(hit);
  EXPECT_EQ(ProgressManager::game().statistics.killsByRam, killsBefore + 1) << "2 health left, rammed for far more";
  EXPECT_EQ(RaceManager::instance()->enemiesRammed, 1);
  EXPECT_FLOAT_EQ(ai->HealthModule.Value, 0);
  EXPECT_NEAR(speed, 20, 0.5f);

  // The opponent is rebuilt and given 100 health, enough to survive and show the exact damage of a
  // later ram.
  ai->HealthModule.Init(nullptr, {&single}, 1);
  ai->HealthModule.UpdateModuleValue(100);
  ram->OnContactBegin(hit);
  EXPECT_FLOAT_EQ(ai->HealthModule.Value, 100) << "the second contact does nothing";
  ram->OnContactBegin(hit);
  EXPECT_NEAR(ai->HealthModule.Value, 100 - 1.5f * speed * car.RamDamageBase / 10, 0.01f) << "the third rams again";
}

}  // namespace

// The wheel refresh marks one wheel's circle collider at a time, for one frame each, round the
// wheel list in order; the car's first deactivation ends it for good (a revive does not restart
// it), and a car set up twice still marks one wheel at a time.
TEST_F(Car2DControllerTest, WheelRefreshMarksOneWheelAFrameUntilTheCarIsFirstHidden) {
  Floor();
  Car2DController& car = Car();
  // Car has already set the car up, so this is the second time. Two refresh routines running side
  // by side would mark wheels out of turn below.
  car.Init();
  const auto& wheels = car.WheelsRigitbodies();
  ASSERT_GE(wheels.size(), 2u);
  // Collects the list positions of all marked wheels, so a missing mark and a double mark both
  // fail the comparison with a single index.
  auto marked = [&] {
    std::vector<size_t> on;
    for (size_t i = 0; i < wheels.size(); ++i)
      if (wheels[i]->GetComponent<engine::CircleCollider2D>()->usedByEffector()) on.push_back(i);
    return on;
  };
  EXPECT_EQ(marked(), std::vector<size_t>{0}) << "the first wheel is marked as the set-up ends";
  // Two full rounds: with two wheels the expected positions are 1, 0, 1, 0, which covers the step
  // from the last wheel back to the first.
  for (size_t frame = 1; frame <= 2 * wheels.size(); ++frame) {
    RunFrames(1);
    EXPECT_EQ(marked(), std::vector<size_t>{frame % wheels.size()}) << "frame " << frame;
  }

  car.object().SetActive(false);
  EXPECT_TRUE(marked().empty()) << "the mark goes with the routine";
  car.object().SetActive(true);
  // One frame more than a full round, so a routine that was still running would have marked some
  // wheel by now.
  for (size_t frame = 0; frame <= wheels.size(); ++frame) {
    RunFrames(1);
    EXPECT_TRUE(marked().empty()) << "nothing refreshes the wheels after the car was hidden";
  }
}
