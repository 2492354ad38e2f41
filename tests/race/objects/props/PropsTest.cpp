/*
 * Sends drivers through prop triggers in a simulated world and checks how each prop answers, along
 * with a few movers and effects that need no driver. Most tests follow one path: build a prop
 * switched off, wire its fields, switch it on, launch a driver towards x = 0, run a set number of
 * frames, then read flags, bodies or log lines. A table test crosses thirteen props with six
 * drivers, and the tests after it pin down timing, reuse and end positions. Frame counts are tuned
 * to driver speed and to 60 frames a second, so changing one of these means working out the others
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "core/effects/DeactivateParticle.h"
#include "race/objects/props/hazards/DestroyIfCar.h"
#include "race/objects/props/hazards/Explosion.h"
#include "race/objects/props/hazards/StartBurner.h"
#include "race/objects/props/releasers/AwakePhysIfCar.h"
#include "race/objects/props/releasers/Deblocker.h"
#include "race/objects/props/releasers/Deblocker_For_Car.h"
#include "race/objects/props/releasers/ElevatorObj.h"
#include "race/objects/props/releasers/Freezer.h"
#include "race/objects/props/movers/Appear.h"
#include "race/objects/props/movers/SpikeController.h"
#include "race/objects/props/movers/SpikeTrigger.h"
#include "race/objects/props/movers/TransformChanging.h"
#include "race/objects/props/rotators/CircleRotator.h"
#include "race/objects/props/rotators/CircleRotatorPlayer.h"
#include "race/objects/props/rotators/Rotate.h"
#include "race/objects/props/rotators/StepRotator.h"
#include "tests/race/RaceObjectsFixture.h"

using engine::Layers;
using engine::SceneObject;

namespace {

// Makes world() public because the table's build lambdas reach it through a PropsTest reference,
// which protected access would not allow from the class TEST_F derives.
class PropsTest : public RaceObjectsTest {
 public:
  using RaceObjectsTest::world;

  /// A static trigger box at the origin, 2 × 6.
  SceneObject& TriggerProp(const char* name) {
    SceneObject& o = world().CreateObject(name);
    // Handed out switched off, so the caller can add components and set their fields first; the
    // caller must call SetActive(true) or the prop stays out of play.
    o.SetActive(false);
    o.AddComponent<engine::BoxCollider2D>()->SetIsTrigger(true);
    // Centred on the origin, the box covers x from -1 to 1 and y from -3 to 3, which the start
    // positions of the drivers rely on.
    o.GetComponent<engine::BoxCollider2D>()->SetSize({2, 6});
    return o;
  }

  engine::Rigidbody2D& KinematicBody(const char* name) {
    SceneObject& o = world().CreateObject(name);
    // Placed at y = 20, well above the trigger's top edge at 3, so the body that a prop acts on
    // stays clear of the driver's path.
    o.transform().SetPosition({0, 20, 0});
    auto* body = o.AddComponent<engine::Rigidbody2D>();
    // Starts kinematic so that a release shows up as isKinematic() turning false.
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    return *body;
  }

  /// A real opponent (the game's Car_Enemy_1_1) gliding through x = 0 as a driver does; with
  /// `wheelsOnly` its hull collides with nothing, so only its wheels meet the prop.
  SceneObject& OpponentDriver(bool wheelsOnly, float speed = 6) {
    // The template is instantiated from the game's own content folder, so the swap has to be in
    // place before Instantiate; it lives until the function returns.
    testing_support::ContentSwap game{std::filesystem::path(GRAVELRUSH_SOURCE_DIR) / "content"};
    SceneObject* car = world().Instantiate("Car_Enemy_1_1", {-3, 0, 0});
    EXPECT_NE(car, nullptr);
    // Hull and wheels carry their own bodies, so each gets the same speed and no gravity;
    // otherwise the car would sag or pull apart instead of gliding level through the trigger.
    for (auto* body : car->GetComponentsInChildren<engine::Rigidbody2D>(true)) {
      body->SetGravityScale(0);
      body->SetVelocity({speed, 0});
    }
    if (wheelsOnly) car->transform().Find("Hull")->object().GetComponent<engine::Collider2D>()->SetEnabled(false);
    return *car;
  }

  /// A body on a layer and with a tag, sliding through x = 0 and staying a while in the trigger.
  SceneObject& Driver(const char* layer, const char* tag, float speed = 6) {
    SceneObject& o = world().CreateObject("Driver");
    o.SetLayer(Layers::NameToLayer(layer));
    o.SetTag(tag);
    o.transform().SetPosition({-2, 0, 0});
    auto* body = o.AddComponent<engine::Rigidbody2D>();
    // Without gravity the body keeps y = 0 and its time of entry depends on speed alone. Its front
    // edge starts at -1.75, so it has 0.75 to go: about 8 frames at speed 6, and 2 frames at speed
    // 30.
    body->SetGravityScale(0);
    body->SetVelocity({speed, 0});
    o.AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    return o;
  }
};

// One column of the table test. Layer and tag are used for kBody alone, where Driver builds a
// plain box; the two opponent kinds go to OpponentDriver, and the template brings its own layers
// and tags.
struct DriverKind {
  const char* layer;
  const char* tag;
  enum { kBody, kOpponentCar, kOpponentWheels } kind = kBody;
};
constexpr DriverKind kPlayerBody{"Car", "CarMain"};
constexpr DriverKind kPlayerPart{"Default", "CarMainChild"};
constexpr DriverKind kPlayerWheel{"Wheels", "CarMainChild"};
constexpr DriverKind kOpponent{"", "", DriverKind::kOpponentCar};
constexpr DriverKind kOpponentWheel{"", "", DriverKind::kOpponentWheels};
constexpr DriverKind kGround{"Ground", "Untagged"};

// Builds a fresh world for each pair of prop and driver, lets the driver pass, and writes 1 or 0
// for whether the prop reacted. The six digits of a prop are compared as one string, so a failure
// shows its whole pattern at once.
TEST_F(PropsTest, EachTriggerPropReactsToItsOwnCarsOnly) {
  struct Prop {
    const char* name;
    // Builds the prop (inactive) and returns a check of whether it reacted.
    std::function<std::function<bool()>(PropsTest&, SceneObject&)> build;
  };
  // Paired with the expected rows by index, so a prop added here needs its row at the same place
  // there. Each check holds an engine::Ref because it runs after the frames, when the object may
  // be gone.
  const std::vector<Prop> props = {
      {"StartBurner", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         // The fire is created active, so a 0 in the table also depends on the prop switching it
         // off once the prop itself is switched on.
         SceneObject& fire = t.world().CreateObject("Fire");
         o.AddComponent<StartBurner>()->ParticleObj = &fire;
         engine::Ref<SceneObject> f = &fire;
         return [f] { return f->activeSelf(); };
       }},
      {"Explosion", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         SceneObject& fire = t.world().CreateObject("Fire");
         o.AddComponent<Explosion>()->ParticleObj = &fire;
         engine::Ref<SceneObject> f = &fire;
         return [f] { return f->activeSelf(); };
       }},
      {"Deblocker", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         auto& body = t.KinematicBody("Gate");
         auto* d = o.AddComponent<Deblocker>();
         d->rb2d = &body;
         // The timer counts frames; 1000 outlasts the 60 that are run, so activate is still set
         // when the check reads it.
         d->timer = 1000;
         engine::Ref<Deblocker> r = d;
         return [r] { return r->activate; };
       }},
      {"Deblocker_For_Car", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         auto& body = t.KinematicBody("Rock");
         o.AddComponent<Deblocker_For_Car>()->Body = &body;
         engine::Ref<engine::Rigidbody2D> b = &body;
         return [b] { return !b->isKinematic(); };
       }},
      {"Freezer", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         auto& body = t.KinematicBody("Rock");
         o.AddComponent<Freezer>()->Body = &body;
         engine::Ref<engine::Rigidbody2D> b = &body;
         return [b] { return !b->isKinematic(); };
       }},
      {"ElevatorObj", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         auto& body = t.KinematicBody("Lift");
         o.AddComponent<ElevatorObj>()->rb2d = &body;
         engine::Ref<engine::Rigidbody2D> b = &body;
         return [b] { return !b->isKinematic(); };
       }},
      {"AwakePhysIfCar", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         auto& body = t.KinematicBody("Logs");
         o.AddComponent<AwakePhysIfCar>()->KinematicObjects.emplace_back(&body);
         engine::Ref<engine::Rigidbody2D> b = &body;
         return [b] { return !b->isKinematic(); };
       }},
      {"DestroyIfCar", [](PropsTest&, SceneObject& o) -> std::function<bool()> {
         o.AddComponent<DestroyIfCar>();
         engine::Ref<SceneObject> r = &o;
         // The prop destroys itself, so the reaction is seen as its own Ref turning empty.
         return [r] { return !r; };
       }},
      {"SpikeTrigger", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         auto* spike = t.world().CreateObject("Spike").AddComponent<SpikeController>();
         o.AddComponent<SpikeTrigger>()->spike = spike;
         engine::Ref<SpikeController> s = spike;
         return [s] { return s->isFly; };
       }},
      {"CircleRotator", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         auto& body = t.KinematicBody("Axe");
         auto* r = o.AddComponent<CircleRotator>();
         r->Body = &body;
         engine::Ref<CircleRotator> ref = r;
         return [ref] { return ref->rotated; };
       }},
      {"CircleRotatorPlayer", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         auto& body = t.KinematicBody("Axe");
         auto* r = o.AddComponent<CircleRotatorPlayer>();
         r->Body = &body;
         // The player variant is held as a CircleRotator, so both rotators are judged by the same
         // rotated flag.
         engine::Ref<CircleRotator> ref = r;
         return [ref] { return ref->rotated; };
       }},
      {"StepRotator", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         auto& body = t.KinematicBody("Gate");
         o.AddComponent<StepRotator>()->_target = &body;
         engine::Ref<engine::Rigidbody2D> b = &body;
         // Reads the target body and not the prop; being turned at all counts, whatever the size
         // of the step.
         return [b] { return b->transform().rotation() != 0; };
       }},
      {"TransformChanging on Car", [](PropsTest& t, SceneObject& o) -> std::function<bool()> {
         SceneObject& gate = t.world().CreateObject("Gate");
         auto* c = o.AddComponent<TransformChanging>();
         c->Target = &gate.transform();
         c->FinishPos = {0, 5, 0};
         c->CollideLayers = Layers::GetMask("Car");
         engine::Ref<SceneObject> g = &gate;
         return [g] { return g->transform().position().y > 0; };
       }},
  };
  // Example: Freezer's "100110" means that the player body, the whole opponent and the opponent's
  // wheels alone set it off, while player parts, player wheels and ground do not.
  struct Row {
    const char* prop;
    std::string reactsTo;  // the drivers, in the order below, that set it off: 1 yes, 0 no
  };
  // Drivers: player body, player part, player wheel, a real opponent (Car_Enemy_1_1), its wheels
  // alone, ground.
  const std::vector<Row> expected = {
      {"StartBurner", "100000"},        {"Explosion", "100000"},          {"Deblocker", "100000"},
      {"Deblocker_For_Car", "100000"},  {"Freezer", "100110"},            {"ElevatorObj", "100000"},
      {"AwakePhysIfCar", "111000"},     {"DestroyIfCar", "111000"},       {"SpikeTrigger", "111000"},
      {"CircleRotator", "001000"},      {"CircleRotatorPlayer", "111000"}, {"StepRotator", "100000"},
      {"TransformChanging on Car", "100000"},
  };
  // This order fixes the meaning of each digit in reactsTo; moving an entry means rewriting every
  // row.
  const DriverKind drivers[] = {kPlayerBody, kPlayerPart, kPlayerWheel, kOpponent, kOpponentWheel, kGround};
  for (size_t p = 0; p < props.size(); ++p) {
    std::string got;
    for (const DriverKind& d : drivers) {
      ResetWorld();
      // Set again after each reset, so that one physics step goes with one frame and the frame
      // counts hold.
      world().time().fixedDeltaTime = kFrame;
      SceneObject& o = TriggerProp(props[p].name);
      auto reacted = props[p].build(*this, o);
      // Comes after build, so the prop wakes with its target fields already set.
      o.SetActive(true);
      if (d.kind == DriverKind::kBody) Driver(d.layer, d.tag);
      else OpponentDriver(d.kind == DriverKind::kOpponentWheels);
      // One second is enough for a whole pass: a plain driver at speed 6 enters after about 8
      // frames, leaves after about 33 and ends at x = 4.
      RunFrames(60);
      got += reacted() ? '1' : '0';
    }
    EXPECT_EQ(got, expected[p].reactsTo) << props[p].name;
  }
}

// Puts two props on one trigger, so a single entry sets off both, and then repeats the entry to
// tell a one-time prop from one whose timer is merely used up.
TEST_F(PropsTest, ABurnerFiresOnceAndADeblockersSecondUseLastsOneFrame) {
  SceneObject& o = TriggerProp("Burner");
  SceneObject& fire = world().CreateObject("Fire");
  o.AddComponent<StartBurner>()->ParticleObj = &fire;
  auto& body = KinematicBody("Gate");
  body.SetGravityScale(2);
  auto* d = o.AddComponent<Deblocker>();
  d->rb2d = &body;
  // Matches the body's own gravity scale, so the reversal reads as -2 and the return as 2.
  d->gravity = 2;
  d->timer = 3;
  o.SetActive(true);
  RunFrames(1);
  EXPECT_FALSE(fire.activeSelf()) << "switched off before its first frame";

  SceneObject& car = Driver("Car", "CarMain", 30);
  // At speed 30 the car enters on about the second frame, so after four the three-frame timer is
  // still running and the reversal can be seen.
  RunFrames(4);
  EXPECT_TRUE(fire.activeSelf());
  EXPECT_FLOAT_EQ(body.gravityScale(), -2);
  RunFrames(5);
  EXPECT_FLOAT_EQ(body.gravityScale(), 2) << "back after its frames";
  // Put out by hand so that a second lighting would show, and the first car is destroyed so that
  // the next driver makes a new entry.
  fire.SetActive(false);
  world().Destroy(car);
  RunFrames(1);

  Driver("Car", "CarMain", 30);
  RunFrames(4);
  EXPECT_FALSE(fire.activeSelf()) << "Once: a second entry lights nothing";
  EXPECT_FLOAT_EQ(body.gravityScale(), 2) << "the spent timer gives one frame of reversal";
}

// Follows one cycle of the spike: fired by the trigger, turned round at the upper limit, ready
// again at the lower one. The test sets the positions by hand and checks the flags and the motor,
// not the joint's own movement.
TEST_F(PropsTest, TheSpikeShootsUpGoesBackAndFiresAgain) {
  SceneObject& spikeObject = world().CreateObject("Spike");
  auto* slider = spikeObject.AddComponent<engine::SliderJoint2D>();
  slider->SetConnectedAnchor({0, 0});
  slider->SetLimits({1, 0});  // out at y >= 1, back at y <= 0
  auto* spike = spikeObject.AddComponent<SpikeController>();
  spike->slider = slider;
  SceneObject& trigger = TriggerProp("SpikeTrigger");
  trigger.AddComponent<SpikeTrigger>()->spike = spike;
  trigger.SetActive(true);
  // Halfway between the limits, so neither end is reached while the firing itself is checked.
  spikeObject.transform().SetLocalPosition({0, 0.5f, 0});

  Driver("Car", "CarMain", 30);
  RunFrames(4);
  EXPECT_TRUE(spike->isFly);
  EXPECT_TRUE(spike->moveUp);
  EXPECT_FLOAT_EQ(slider->motor().motorSpeed, -100);
  EXPECT_FLOAT_EQ(slider->motor().maxMotorTorque, 10000);
  // The line logs isFly as it was before the call: False for the shot that starts the flight, True
  // for a call made during it.
  EXPECT_TRUE(log().Contains(" onActivate False"));

  spike->onActivate();  // out already: only noted
  EXPECT_TRUE(log().Contains(" onActivate True"));

  spikeObject.transform().SetLocalPosition({0, 1, 0});  // at the top
  RunFrames(1);
  // Reaching the top flips moveUp and the sign of the motor, but isFly stays set until the spike
  // is back down, so it cannot be fired again on the way.
  EXPECT_FALSE(spike->moveUp);
  EXPECT_FLOAT_EQ(slider->motor().motorSpeed, 100);
  EXPECT_TRUE(spike->isFly);
  spikeObject.transform().SetLocalPosition({0, 0, 0});  // back down
  RunFrames(1);
  EXPECT_FALSE(spike->isFly);
  EXPECT_TRUE(log().Contains("onLower isfly  = false"));

  // Without loop it stays out once fired.
  spike->loop = false;
  // Accepted because the return to y = 0 cleared isFly. With loop off, reaching y = 1 leaves the
  // motor at -100, still pushing upwards.
  spike->onActivate();
  spikeObject.transform().SetLocalPosition({0, 1, 0});
  RunFrames(3);
  EXPECT_TRUE(spike->moveUp);
  EXPECT_FLOAT_EQ(slider->motor().motorSpeed, -100);
}

// A car that stays in the trigger keeps starting new turns unless Once is set, so the same stretch
// of time gives 180 degrees in one case and 90 in the other.
TEST_F(PropsTest, AStepRotatorTurnsBackToBackWhileTheCarStaysAndOnceWithOnce) {
  for (bool once : {false, true}) {
    SCOPED_TRACE(once ? "Once" : "again and again");
    ResetWorld();
    world().time().fixedDeltaTime = kFrame;
    SceneObject& o = TriggerProp("Gate");
    auto* body = o.AddComponent<engine::Rigidbody2D>();
    body->SetBodyType(engine::RigidbodyType2D::Kinematic);
    // No _target is given here; the turn is read from the prop's own transform, which carries the
    // body.
    auto* r = o.AddComponent<StepRotator>();
    r->dx = 90;
    r->rotateTime = 1;
    r->Once = once;
    o.SetActive(true);
    SceneObject& car = Driver("Car", "CarMain", 0);
    // With speed 0 the car would wait at x = -2 outside the box, so it is moved to the centre to
    // remain inside throughout.
    car.transform().SetPosition({0, 0, 0});
    RunFrames(125);  // two turns of a second each, and a bit
    const float expected = once ? 90 : 180;
    // DeltaAngle folds angles into -180 to 180, so a turn slightly too far, say 182, reads as
    // -178; fabs makes that 178, still within the 3 degrees allowed.
    EXPECT_NEAR(std::fabs(engine::Mathf::DeltaAngle(0, o.transform().rotation())), expected, 3);
  }
}

TEST_F(PropsTest, ACircleRotatorTurnsOnceForTheFirstWheel) {
  SceneObject& o = TriggerProp("AxeTrigger");
  auto& axe = KinematicBody("Axe");
  auto* r = o.AddComponent<CircleRotator>();
  r->Body = &axe;
  r->Tilt = -120;
  r->Speed = 30;
  o.SetActive(true);
  Driver("Wheels", "CarMainChild", 30);
  RunFrames(4);
  EXPECT_TRUE(r->rotated);
  // 120 degrees at 30 a second take 4 s, or 240 frames. Each frame turns 0.5 degrees, so the
  // tolerance of 0.6 covers little more than one step.
  RunFrames(240);  // 4 s of physics time
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, axe.transform().rotation()), -120, 0.6f);
  Driver("Wheels", "CarMainChild", 30);
  // A fresh turn would add about 30 degrees in these 60 frames, far beyond the tolerance.
  RunFrames(60);
  EXPECT_NEAR(engine::Mathf::DeltaAngle(0, axe.transform().rotation()), -120, 0.6f)
      << "a second wheel does not turn it again";
}

TEST_F(PropsTest, SmallMoversKeepTheirQuirks) {
  SceneObject& spinner = world().CreateObject("Spinner");
  spinner.AddComponent<Rotate>();
  RunFrames(60);
  EXPECT_NEAR(spinner.transform().rotation(), 60.6f, 1e-3f) << "1.01 degrees a frame, whatever the frame time";

  SceneObject& o = TriggerProp("Grow");
  SceneObject& target = world().CreateObject("Bridge");
  auto* grow = o.AddComponent<Appear>();
  grow->Target = &target.transform();
  grow->_Time = 2.5f;
  grow->CollideLayers = Layers::GetMask("Car");
  o.SetActive(true);
  Driver("Car", "CarMain", 30);
  // The car enters on about the second frame, which leaves time for the three growth steps: 1 + 3
  // × 0.2 = 1.6.
  RunFrames(10);
  EXPECT_NEAR(target.transform().localScale().x, 1.6f, 1e-4f) << "three times 0.2";
  EXPECT_TRUE(grow->isChanged);
}

TEST_F(PropsTest, APooledEffectGoesOffAtTheFirstCheckAfterItsParticlesDie) {
  SceneObject& effect = world().CreateObject("Effect");
  effect.SetActive(false);
  auto* particles = effect.AddComponent<engine::ParticleSystem>();
  particles->looping = false;
  particles->duration = 0.2f;
  particles->startLifetime = 1.0f;
  particles->burstCount = 5;
  effect.AddComponent<DeactivateParticle>();
  effect.SetActive(true);
  // At 1.45 s the particles have been dead since 1.2 s, yet the effect is still on, which shows
  // that the component looks at intervals and not on each frame. The next 0.1 s crosses the check
  // at 1.5 s.
  RunSeconds(1.45f);
  EXPECT_TRUE(effect.activeSelf());
  RunSeconds(0.1f);
  EXPECT_FALSE(effect.activeSelf()) << "dead at 1.2 s, switched off at the 1.5 s check";
}

}  // namespace
