// The component module family: its store, engine, health and contact damage, turbo, suspension,
// weapon and ghost, and one car assembled from them driving the test level.
#include <gtest/gtest.h>

#include <cmath>
#include <type_traits>

#include "cars/component/NEWCar2DEngineModuleBase.h"
#include "cars/component/NEWCar2DGhostModuleBase.h"
#include "cars/component/NEWCar2DHealthModuleBase.h"
#include "cars/component/NEWCarComponentDamage.h"
#include "cars/component/NEWCar2DPowerModuleBase.h"
#include "cars/component/NEWCar2DSuspensionModuleBase.h"
#include "cars/component/NEWCar2DWeaponModuleBase.h"
#include "engine/core/Log.h"
#include "race/objects/IItemBase.h"
#include "tests/support/CarFixture.h"

namespace {

using testing_support::CarTest;

// Runs the component versions of the car modules through their public calls and checks the stores,
// bodies and logs they leave behind. Apart from the interface checks, which the compiler settles,
// a test puts its module on a new scene object, sets its fields, calls an Init form where the
// module needs one, enables it and then steps frames. Energy, health and ammunition sit in a
// Barrel store, so its rounding and clamping rules, tested first, carry over to the health, turbo
// and weapon tests. The last test skips this hand assembly and loads a finished car from a scene.
class ComponentModulesTest : public CarTest {
 protected:
  // Creates another object on each call, so a test that needs the same car again has to keep the
  // reference.
  engine::SceneObject& Holder() { return world().CreateObject("Car"); }
};

// Who takes which of the family's interfaces: the health and power components their own, the
// engine and suspension components the plain family's, and nothing the engine, ghost and
// suspension interfaces of this family.
TEST(ComponentModuleInterfaces, EachComponentTakesTheInterfaceItsFamilyGivesIt) {
  // These conditions are checked while compiling: a changed base class stops the build instead of
  // failing one test at run time.
  static_assert(std::is_base_of_v<NEWIHealthModule, NEWCar2DHealthModuleBase>);
  static_assert(std::is_base_of_v<NEWIPowerModule, NEWCar2DPowerModuleBase>);
  static_assert(std::is_base_of_v<IEngineModule, NEWCar2DEngineModuleBase>);
  static_assert(!std::is_base_of_v<NEWIEngineModule, NEWCar2DEngineModuleBase>);
  static_assert(std::is_base_of_v<ISuspensionModule, NEWCar2DSuspensionModuleBase>);
  static_assert(!std::is_base_of_v<NEWISuspensionModule, NEWCar2DSuspensionModuleBase>);
  static_assert(!std::is_base_of_v<NEWIGhostModule, NEWCar2DGhostModuleBase>);
  // Abstract means that at least one pure virtual method is left, so none of these four can be
  // instantiated by itself.
  static_assert(std::is_abstract_v<NEWIEngineModule> && std::is_abstract_v<NEWIGhostModule> &&
                std::is_abstract_v<NEWISuspensionModule> && std::is_abstract_v<NEWICarControlls>);
}

// The argument type picks the rule: a float is a percentage of MaxValue, an int is a plain count.
// With MaxValue at 100 both move the value by the same number, so the limits tell them apart: 80 -
// 150 % ends at -70, while the count 10 - 30 stops at 0.
TEST_F(ComponentModulesTest, BarrelKeepsItsQuirksAndCallsBackOnEveryChange) {
  Barrel& store = *Holder().AddComponent<Barrel>();
  int calls = 0;
  // The callback only counts, so a change reported twice or not at all shows up as a number other
  // than 1.
  store.callback = [&] { ++calls; };
  store.MaxValue = 100;
  struct Case {
    const char* what;
    float start;
    std::function<void()> act;
    float end;
  };
  // Worked through with MaxValue 100: 80 + 50 gives 130, capped to 100; 90 + 30 gives 120, capped
  // to 100; taking 25 from 10 stops at 0. SetValue stores 150 although it lies above the maximum.
  const Case cases[] = {
      {"percentage, capped", 80, [&] { store.Increase(50.0f); }, 100},
      {"percentage, no floor", 80, [&] { store.Increase(-150.0f); }, -70},
      {"count, clamped", 90, [&] { store.Increase(30); }, 100},
      {"count, clamped at 0", 10, [&] { store.Increase(-30); }, 0},
      {"amount taken", 10, [&] { store.Use(25.0f); }, 0},
      {"set, unclamped", 0, [&] { store.SetValue(150); }, 150},
  };
  for (const Case& c : cases) {
    store.SetValue(c.start);
    // Setting the start value calls back as well, so the counter is cleared after it and before
    // the action under test.
    calls = 0;
    c.act();
    EXPECT_FLOAT_EQ(store.Value(), c.end) << c.what;
    EXPECT_EQ(calls, 1) << c.what;
  }
  // Refilling over 4 s calls back each frame, also once full.
  store.SetValue(0);
  // Refilling 100 in 4 s is 25 a second. The 240 frames cover those 4 s at 60 frames a second,
  // about 0.417 a frame.
  store.Restore = true;
  store.RestoreTime = 4;
  calls = 0;
  RunFrames(240);
  EXPECT_NEAR(store.Value(), 100, 1e-3f);
  // Ten more frames on a full store leave the value alone but still call back, which makes 240 +
  // 10 = 250 calls.
  RunFrames(10);
  EXPECT_EQ(calls, 250);
}

// Shows that a difficulty step is taken once. ChangeDifficult(3) marks the engine as configured
// without touching MaxSpeed, and the step 2 handed to InitAI is then passed over when the routine
// starts. The wheel shows whether the routine is running.
TEST_F(ComponentModulesTest, FrameSwitchesCallTheirHooksOnTheRisingEdgeOnly) {
  auto& engine = *Holder().AddComponent<NEWCar2DEngineModuleBase>();
  engine.MaxSpeed = 100;
  engine.Torque = 10;
  engine.ChangeDifficult(3);
  EXPECT_TRUE(engine.IsConfigured);
  EXPECT_FLOAT_EQ(engine.MaxSpeed, 100) << "step 3 changes nothing";
  engine::Rigidbody2D& wheel = Wheel();
  engine.InitAI({&wheel}, 2);
  engine.SetModuleEnabled(true);
  RunFrames(2);
  EXPECT_FLOAT_EQ(engine.MaxSpeed, 100) << "configured already: the routine applies no step";
  EXPECT_LT(wheel.angularVelocity(), 0) << "driven forward (clockwise)";
  engine.SetModuleEnabled(false);
  // The spin is read after disabling, so two further frames without a change mean that no more
  // drive reaches the wheel.
  float spin = wheel.angularVelocity();
  RunFrames(2);
  EXPECT_NEAR(wheel.angularVelocity(), spin, 1e-3f) << "the routine ended";
}

// Follows one health pool through inert, enabled, nearly empty, zero-sized and refilled states,
// then checks how a contact turns into a damage event. The order matters, as each step starts from
// the pool the previous one left.
TEST_F(ComponentModulesTest, HealthClampsSnapsToZeroAndReportsPercentages) {
  auto& health = *Holder().AddComponent<NEWCar2DHealthModuleBase>();
  std::vector<float> reported;
  health.Init([&](float p) { reported.push_back(p); }, nullptr);
  health.ChangeHealth(-10);
  EXPECT_FLOAT_EQ(health._Barrel().Value(), 100) << "not enabled: inert";
  health.SetModuleEnabled(true);
  ASSERT_EQ(reported.size(), 1u) << "enabling reports the percentage again";
  // 100 - 99.96 leaves 0.04. The percentage is reported before the remainder is cut to 0, so
  // listener and store differ for this one hit.
  health.ChangeHealth(-99.96f);
  EXPECT_EQ(health._Barrel().Value(), 0) << "below 0.05 becomes 0";
  EXPECT_NEAR(reported.back(), 0.04f, 1e-3f) << "DetailDamage saw 0.04 %, not the final 0";
  // A pool with a maximum of 0 would make the percentage 0 / 0, which is the case the next hit
  // provokes.
  health.UpdateModuleValue(0);
  health.ChangeHealth(-1);
  EXPECT_EQ(reported.back(), 0) << "an empty pool reports 0, not NaN";
  health.UpdateModuleValue(50);
  // IncreaseHealth works in percent of the maximum: -50 % of 50 takes 25 and leaves 25. As a plain
  // amount it would have emptied the pool.
  health.IncreaseHealth(-50);
  EXPECT_FLOAT_EQ(health._Barrel().Value(), 25);

  // Contact damage: −relative speed × 0.01.
  engine::SceneObject& part = world().CreateObject("Part");
  auto* damage = part.AddComponent<NEWCarComponentDamage>();
  auto* other = world().CreateObject("Other").AddComponent<engine::BoxCollider2D>();
  float got = 0;
  damage->Init(3);
  // Packs both event arguments into one number: index 3 adds 3000 and the damage is added to it,
  // so a wrong index or a wrong sign misses the expected value.
  damage->ElementDamageEvent.Add([&](uint8_t index, float d) { got = d + index * 1000; });
  engine::Collision2D hit;
  hit.collider = other;
  // The vector (12, 16) has length 20, so the damage is -20 × 0.01 = -0.2.
  hit.relativeVelocity = {12, 16};
  damage->OnContactBegin(hit);
  EXPECT_NEAR(got, 3000 - 0.2f, 1e-4f);
}

TEST_F(ComponentModulesTest, TurboTankDirectionAndPush) {
  engine::SceneObject& car = Holder();
  auto* body = car.AddComponent<engine::Rigidbody2D>();
  // Without gravity the turbo's push is what can give the body an upward speed.
  body->SetGravityScale(0);
  auto& turbo = *car.AddComponent<NEWCar2DPowerModuleBase>();
  // The argument is not the maximum itself: 1.5 comes out as a tank of 150.
  turbo.UpdateModuleValue(1.5f);
  EXPECT_FLOAT_EQ(turbo._Barrel().MaxValue, 150);
  turbo.Angle = 1;
  turbo.Power = 10;
  turbo.Init({body}, nullptr);
  // The expected direction (0.5, 0.866) is a unit vector 60 degrees above the x axis, so an Angle
  // of 1 is read neither as a degree nor as a radian.
  engine::Vector2 d = turbo.PowerDirection();
  EXPECT_NEAR(d.x, 0.5f, 1e-4f);
  EXPECT_NEAR(d.y, 0.866f, 1e-3f);
  turbo.SetModuleEnabled(true);
  // A remainder of 0.04 counts as empty: the turbo refuses to start and the tank is set to exactly
  // 0.
  turbo._Barrel().SetValue(0.04f);
  turbo.UsePower(true);
  EXPECT_FALSE(turbo.isUsed);
  EXPECT_EQ(turbo._Barrel().Value(), 0);
  turbo._Barrel().SetValue(100);
  turbo.UsePower(true);
  RunFrames(10);
  EXPECT_GT(body->velocity().y, 0);
  EXPECT_LT(turbo._Barrel().Value(), 100) << "drained while on";
  // A module set up with an empty body list reports an error. No frame runs here, so the message
  // comes from the calls themselves.
  auto& lonely = *world().CreateObject("NoBody").AddComponent<NEWCar2DPowerModuleBase>();
  lonely.Init({}, nullptr);
  lonely.SetModuleEnabled(true);
  lonely.UsePower(true);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "NEWCar2DPowerModuleBase no rigidBody!"));
}

// The rear wheel is switched off before Init, and it comes second in the list: the front wheel
// gets the shared material, the rear one keeps its own.
TEST_F(ComponentModulesTest, SuspensionReusesHubsAndStopsFrictionAtAnInactiveWheel) {
  engine::SceneObject& car = Holder();
  car.transform().SetPosition({0, 5, 0});
  auto* body = car.AddComponent<engine::Rigidbody2D>();
  car.AddComponent<engine::BoxCollider2D>();
  engine::Rigidbody2D& front = Wheel(0, {1, 4.5f});
  engine::Rigidbody2D& rear = Wheel(0, {-1, 4.5f});
  rear.object().SetActive(false);
  auto& suspension = *car.AddComponent<NEWCar2DSuspensionModuleBase>();
  suspension.Distance = 0.3f;
  suspension.Init(body, {&front, &rear});
  // A repeated Init must not add joints. Two wheels still mean two hubs and two springs, where a
  // set-up from scratch would leave four.
  suspension.Init(body, {&front, &rear});
  EXPECT_EQ(suspension.Hubs.size(), 2u) << "the second set-up moves the hubs it has";
  EXPECT_EQ(suspension.Springs.size(), 2u);
  auto material = suspension.wheelMaterial();
  EXPECT_EQ(front.object().GetComponent<engine::CircleCollider2D>()->sharedMaterial(), material);
  EXPECT_NE(rear.object().GetComponent<engine::CircleCollider2D>()->sharedMaterial(), material);

  suspension.SetModuleEnabled(true);
  // Gravity is taken away and the body given a spin of its own, so that the check shows what
  // Rotate(0) does to an existing rotation.
  body->SetGravityScale(0);
  body->SetAngularVelocity(90);
  suspension.Rotate(0);
  RunFrames(1);
  EXPECT_GT(std::fabs(body->angularVelocity()), 10) << "a request of 0 does not stop the spin";
}

// A rocket stand-in: it counts its launches.
class TestRocket : public engine::Component, public IItemBase {
 public:
  int launches = 0;
  // The interface and the component answer with the same transform. The qualified call is needed:
  // a bare transform() would call this override again without end.
  engine::Transform& transform() const override { return Component::transform(); }
  void SetTransform(engine::Transform*) override {}
  float FlyTime() const override { return 0; }
  void SetFlyTime(float) override {}
  float AngularSpeed() const override { return 0; }
  void SetAngularSpeed(float) override {}
  float Speed() const override { return 0; }
  void SetSpeed(float) override {}
  float _damage() const override { return 0; }
  void Set_damage(float) override {}
  // Counts and does nothing else, so the rocket neither moves nor changes its active state and can
  // be launched again at once.
  void Go(engine::Vector2, engine::Transform*, bool) override { ++launches; }
  template <class V>
  void Fields(V&) {}
};

TEST_F(ComponentModulesTest, WeaponVolleysDrawOneAndLogTheFireRule) {
  auto& weapon = *Holder().AddComponent<NEWCar2DWeaponModuleBase>();
  std::vector<engine::Ref<engine::Rigidbody2D>> rockets;
  std::vector<TestRocket*> items;
  for (int i = 0; i < 3; ++i) {
    engine::SceneObject& r = world().CreateObject("Rocket");
    auto* body = r.AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    rockets.push_back(body);
    items.push_back(r.AddComponent<TestRocket>());
  }
  weapon.Init(&weapon.transform(), nullptr, nullptr);
  weapon.SetModuleEnabled(true);
  weapon._Barrel().MaxValue = 5;

  // An empty store: every shot ignored, every Fire still draws (and it stays at 0).
  weapon.Fire(rockets.front().get(), {}, {1, 0});
  EXPECT_EQ(items.front()->launches, 0);
  EXPECT_EQ(weapon._Barrel().Value(), 0);

  weapon._Barrel().SetValue(5);
  // A rate of 4 spaces the launches 1 / 4 = 0.25 s apart. The first goes off inside the call, the
  // others follow as time passes, and the store is drawn once, 5 to 4.
  weapon.Fire(rockets, 4, {}, {1, 0});
  EXPECT_EQ(weapon._Barrel().Value(), 4) << "one per Fire";
  EXPECT_EQ(items[0]->launches, 1);
  EXPECT_EQ(items[1]->launches, 0);
  RunSeconds(0.26f);
  EXPECT_EQ(items[1]->launches, 1) << "0.25 s apart";
  EXPECT_EQ(items[2]->launches, 0);
  RunSeconds(0.26f);
  EXPECT_EQ(items[2]->launches, 1);

  weapon.Fire(rockets, 0, {}, {1, 0});
  // A full second is long enough for further rockets to show up if a rate of 0 were to launch
  // them.
  RunSeconds(1);
  EXPECT_EQ(items[0]->launches, 2);
  EXPECT_EQ(items[1]->launches, 1) << "no rate: the first only";

  // Target: nearest to the weapon's own object, not to its muzzle.
  engine::SceneObject& muzzle = world().CreateObject("Muzzle");
  muzzle.transform().SetPosition({100, 0, 0});
  weapon.Body = &muzzle.transform();
  engine::SceneObject& nearOwn = world().CreateObject("NearOwn");
  nearOwn.transform().SetPosition({5, 0, 0});
  engine::SceneObject& nearMuzzle = world().CreateObject("NearMuzzle");
  nearMuzzle.transform().SetPosition({95, 0, 0});
  // NearOwn is 5 from the weapon and 95 from the muzzle, NearMuzzle the reverse. The wrong one is
  // added first, so coming first in the list cannot explain the result.
  weapon.AddTarget(&nearMuzzle.transform());
  weapon.AddTarget(&nearOwn.transform());
  EXPECT_EQ(weapon.Target(), &nearOwn.transform());

  // The opponent form: in range and behind its quarry it logs once a frame and launches nothing.
  auto& ai = *world().CreateObject("AI").AddComponent<NEWCar2DWeaponModuleBase>();
  ai._Barrel().MaxValue = 2;
  ai._Barrel().SetValue(2);
  ai.InitAI(&ai.transform(), 0, 20, &nearOwn.transform(), nullptr);
  ai.SetModuleEnabled(true);
  // Clearing the log makes the count below cover these three frames alone.
  log().Clear();
  RunFrames(3);
  EXPECT_GE(log().Count("AIShoot"), 3u);
  EXPECT_EQ(ai._Barrel().Value(), 2);
}

// Recording goes into one list that Pause freezes and Resume continues. The counts are compared
// with each other because physics steps need not fall one to a frame.
TEST_F(ComponentModulesTest, GhostRecordsPerPhysicsStepAndWaitsWhilePaused) {
  engine::SceneObject& car = Holder();
  auto& ghost = *car.AddComponent<NEWCar2DGhostModuleBase>();
  EXPECT_FALSE(ghost.record.isWrite);
  ghost.Init({}, &car.transform(), "1_1_0", 0, 0, 0, 0, 0, {}, -1, -1);
  ghost.StartRecording();
  RunFrames(10);
  size_t recorded = ghost.record.shadowList.size();
  // Ten frames may hold one physics step fewer than ten, hence the bound of 9.
  EXPECT_GE(recorded, 9u);
  ghost.Pause();
  RunFrames(10);
  EXPECT_EQ(ghost.record.shadowList.size(), recorded);
  ghost.Resume();
  RunFrames(5);
  EXPECT_GT(ghost.record.shadowList.size(), recorded);
}

// One car of the family, as the check scene assembles it, drives the test level by itself.
TEST_F(ComponentModulesTest, ComponentCarDrivesTheTestLevel) {
  // The swap has to stand before the scene is loaded by name, and it lasts until the test ends, so
  // the drive runs on the fixture content too.
  testing_support::ContentSwap content(testing_support::FixturesDir() / "opponents");
  ResetWorld();
  ASSERT_TRUE(world().LoadSceneNow("ComponentCarTest"));
  engine::SceneObject* car = world().Find("ComponentCar");
  ASSERT_NE(car, nullptr);
  float start = car->transform().position().x;
  RunSeconds(5);
  // More than 40 units in 5 s is an average above 8 units a second, which a car that stalls early
  // does not reach.
  EXPECT_GT(car->transform().position().x - start, 40);
  // One step raises 2800 by a tenth to 3080. Applied twice it would be 3388, so the exact
  // comparison also shows that it ran once.
  EXPECT_EQ(car->GetComponent<NEWCar2DEngineModuleBase>()->MaxSpeed, 2800 * 1.1f) << "the routine's step";
  // The remainder brings the angle into -180 to 180, so 350 degrees counts as -10 and full turns
  // do not matter.
  EXPECT_NEAR(std::remainder(car->transform().rotation(), 360.0f), 0, 60) << "upright";
}

}  // namespace
