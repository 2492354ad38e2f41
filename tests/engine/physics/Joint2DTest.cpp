#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Time.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/engine/physics/PhysicsTest.h"
#include "tests/support/PhysicsRig.h"

using namespace engine;

namespace {

class Joint2DTest : public PhysicsTest {};

// Up vector's height of a world rotation in degrees: below 0 the car is on its roof or side.
float Uprightness(const Transform& t) { return std::cos(t.rotation() * kDeg2Rad); }

// Distance from p to the test terrain's chain, whose points lie at every whole metre.
float DistanceToGround(Vector2 p) {
  float best = 1e9f;
  for (float x = std::floor(p.x) - 2; x <= std::floor(p.x) + 2; x += 1) {
    Vector2 a{x, testing_support::HillHeight(x)}, b{x + 1, testing_support::HillHeight(x + 1)};
    Vector2 e = b - a;
    float t = Mathf::Clamp01(Vector2::Dot(p - a, e) / e.SqrLength());
    best = std::min(best, Vector2::Distance(p, a + e * t));
  }
  return best;
}

// A joint of the named kind ("spring", as a car's hub rides on it, "slider", "hinge" or "wheel")
// on the object.
Joint2D* AddJoint(SceneObject& o, std::string_view kind) {
  if (kind == "slider") return o.AddComponent<SliderJoint2D>();
  if (kind == "hinge") return o.AddComponent<HingeJoint2D>();
  if (kind == "wheel") return o.AddComponent<WheelJoint2D>();
  auto* spring = o.AddComponent<SpringJoint2D>();
  spring->SetAutoConfigureDistance(false);
  spring->SetDistance(0.001f);
  spring->SetFrequency(8);
  spring->SetDampingRatio(1);
  return spring;
}

}  // namespace

TEST_F(Joint2DTest, CarDrivesOverHillyEdgesWithoutFallingThroughAndStaysUpright) {
  testing_support::BuildTerrain(world(), -20, 140);
  using testing_support::HillHeight;
  auto car = testing_support::BuildCar(world(), {0, std::max(HillHeight(-0.9f), HillHeight(0.9f)) + 0.05f}, 1000);
  float lowestClearance = 1e9f, leastUpright = 1;
  float maxX = 0;
  for (int frame = 0; frame < 60 * 60 && car.body->transform().position().x < 100; ++frame) {
    RunFrames(1);
    for (auto* wheel : car.wheels) {
      Vector2 p = wheel->transform().position().xy();
      // A wheel sinks no deeper than the contact slop, at the joins of segments too.
      lowestClearance = std::min(lowestClearance, DistanceToGround(p));
      ASSERT_GT(p.y, testing_support::HillHeight(p.x)) << "a wheel fell through at x " << p.x;
    }
    leastUpright = std::min(leastUpright, Uprightness(car.body->transform()));
    maxX = std::max(maxX, car.body->transform().position().x);
  }
  EXPECT_GE(maxX, 100.0f) << "the car got stuck";
  EXPECT_GT(lowestClearance, testing_support::kCarWheelRadius - 0.02f) << "a wheel sank into the ground";
  EXPECT_GT(leastUpright, 0.3f) << "the car tipped over";
}

TEST_F(Joint2DTest, MovingASpringsConnectedAnchorWhileRunningMovesTheHub) {
  // A hub hangs below a frame on a spring along a slider, as the cars hang their wheels.
  SceneObject& frame = world().CreateObject("Frame");
  frame.transform().SetPosition({0, 2, 0});
  frame.AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  SceneObject& hub = world().CreateObject("Hub", &frame.transform());
  hub.AddComponent<Rigidbody2D>();
  auto* spring = hub.AddComponent<SpringJoint2D>();
  spring->SetConnectedBody(&Body(frame));
  spring->SetAutoConfigureConnectedAnchor(false);
  spring->SetAutoConfigureDistance(false);
  spring->SetDistance(0.001f);
  spring->SetFrequency(8);
  spring->SetDampingRatio(1);
  auto* slider = hub.AddComponent<SliderJoint2D>();
  slider->SetConnectedBody(&Body(frame));
  slider->SetAutoConfigureAngle(false);
  slider->SetAngle(90);
  slider->SetUseLimits(true);
  slider->SetLimits({-0.3f, 0.3f});
  RunSeconds(1);
  EXPECT_NEAR(Position(hub).y, 2 - 9.81f / (8 * 8 * 4 * kPi * kPi), 0.01f) << "sagging on its spring";

  spring->SetConnectedAnchor({0, 0.2f});
  RunSeconds(1);
  EXPECT_NEAR(Position(hub).y, 2.2f, 0.01f) << "it follows the anchor";
  EXPECT_NEAR(Position(hub).x, 0, 1e-4f) << "along the slider";
  spring->SetConnectedAnchor({0.5f, 0.6f});
  RunSeconds(1);
  EXPECT_NEAR(Position(hub).y, 2.3f, 0.01f) << "up to the slider's limit";
  EXPECT_NEAR(slider->jointTranslation(), 0.3f, 0.01f);

  // Moved a little every step, as the idle shake does it, the hub keeps up.
  struct Shaker : Component {
    SpringJoint2D* spring = nullptr;
    void OnPhysicsStep() override { spring->SetConnectedAnchor(spring->connectedAnchor() - Vector2{0, 0.015f}); }
  };
  spring->SetConnectedAnchor({0, 0});
  RunSeconds(1);
  auto* shaker = hub.AddComponent<Shaker>();
  shaker->spring = spring;
  RunFrames(12);  // 10 steps: 0.15 m down
  EXPECT_NEAR(Position(hub).y, 2 - 0.15f, 0.04f);
}

TEST_F(Joint2DTest, HingesWheelsAndLimits) {
  OneStepPerFrame();
  // A rod held to the world at the origin by its left end.
  SceneObject& bob = Box("Rod", {2, 0}, {4, 0.2f});
  auto* hinge = bob.AddComponent<HingeJoint2D>();
  hinge->SetAnchor({-2, 0});
  hinge->SetUseLimits(true);
  hinge->SetLimits({-30, 30});
  RunSeconds(2);
  EXPECT_NEAR(hinge->connectedAnchor().x, 0, 1e-4f) << "made where the anchor was, in the world";
  EXPECT_NEAR(Vector2::Distance(Position(bob), {0, 0}), 2, 0.01f);
  EXPECT_NEAR(hinge->jointAngle(), -30, 1) << "it swung down to its limit";
  hinge->SetUseLimits(false);
  RunSeconds(1);
  EXPECT_LT(hinge->jointAngle(), -45);

  // A wheel on a sprung axis below a fixed frame, driven by its motor.
  SceneObject& frame = world().CreateObject("Frame");
  frame.transform().SetPosition({10, 0, 0});
  frame.AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  SceneObject& wheel = Ball("Wheel", {10, -1}, 0.3f);
  auto* axle = wheel.AddComponent<WheelJoint2D>();
  axle->SetConnectedBody(&Body(frame));
  axle->SetSuspension({1, 4, 90});
  axle->SetUseMotor(true);
  axle->SetMotor({-720, 100});
  RunSeconds(2);
  EXPECT_NEAR(Body(wheel).angularVelocity(), -720, 1);
  EXPECT_NEAR(axle->jointTranslation(), -9.81f / (4 * 4 * 4 * kPi * kPi), 0.01f) << "sagging on its spring";
  EXPECT_NEAR(Position(wheel).x, 10, 1e-3f) << "held on its axis";

  // Changed while it runs: a wheel four times as heavy sags as far, as its spring's stiffness
  // follows the masses (nothing else of the joint changed), and the motor takes its new speed.
  Body(wheel).SetMass(Body(wheel).mass() * 4);
  RunSeconds(2);
  EXPECT_NEAR(axle->jointTranslation(), -9.81f / (4 * 4 * 4 * kPi * kPi), 0.01f) << "sagging as far as before";
  axle->SetMotor({360, 100});
  RunSeconds(2);
  EXPECT_NEAR(Body(wheel).angularVelocity(), 360, 1);

  // The connected body goes: the joint lets go of the wheel, which falls.
  world().Destroy(frame);
  RunSeconds(0.5f);
  EXPECT_LT(Position(wheel).y, -2);
  EXPECT_EQ(axle->jointTranslation(), 0);
}

TEST_F(Joint2DTest, ACarAtRestOnFlatGroundSettlesAndStaysStill) {
  // Its springs carry their impulse from step to step: once settled, nothing creeps or shakes.
  GroundBox(0, 40);
  auto car = testing_support::BuildCar(world(), {0, 0.02f});
  RunSeconds(3);
  Vector2 settled = Position(*car.body);
  float fastest = 0, farthest = 0;
  for (int frame = 0; frame < 120; ++frame) {
    RunFrames(1);
    fastest = std::max(fastest, Body(*car.body).velocity().Length());
    for (auto* hub : car.hubs) fastest = std::max(fastest, Body(*hub).velocity().Length());
    farthest = std::max(farthest, Vector2::Distance(Position(*car.body), settled));
  }
  EXPECT_LT(fastest, 0.002f) << "metres per second";
  EXPECT_LT(farthest, 1e-4f) << "metres";
}

// A joint whose two bodies are not dynamic (both kinematic, as a ghost's hub and wheel are, or one
// static), or whose connected body is gone, holds still: no kind of joint writes a pose that is
// not a number, and the bodies keep to where their transforms put them.
TEST_F(Joint2DTest, AJointBetweenBodiesThatAreNotDynamicHoldsStill) {
  OneStepPerFrame();
  struct Case {
    const char* joint;
    RigidbodyType2D own, connected;
    bool connectedGoes;
  };
  const Case cases[] = {
      {"spring", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false},
      {"spring", RigidbodyType2D::Kinematic, RigidbodyType2D::Static, false},
      {"spring", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, true},
      {"slider", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false},
      {"hinge", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false},
      {"wheel", RigidbodyType2D::Kinematic, RigidbodyType2D::Kinematic, false},
      {"spring", RigidbodyType2D::Static, RigidbodyType2D::Kinematic, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.joint) + (c.connectedGoes ? ", connected body gone" : ""));
    ResetWorld();
    OneStepPerFrame();
    SceneObject& frame = world().CreateObject("Frame");
    frame.transform().SetPosition({0, 2, 0});
    frame.AddComponent<Rigidbody2D>()->SetBodyType(c.connected);
    SceneObject& hub = world().CreateObject("Hub", &frame.transform());
    hub.transform().SetLocalPosition({0.5f, -0.5f, 0});
    hub.AddComponent<Rigidbody2D>()->SetBodyType(c.own);
    hub.AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    AddJoint(hub, c.joint)->SetConnectedBody(&Body(frame));
    for (int frameNo = 0; frameNo < 30; ++frameNo) {
      if (frameNo == 10 && c.connectedGoes) world().Destroy(*frame.GetComponent<Rigidbody2D>());
      // Moved by its transform every frame, as the ghost's replay moves its copy.
      frame.transform().SetPosition({frameNo * 0.1f, 2, 0});
      RunFrames(1);
      Vector2 at = Position(hub);
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << "frame " << frameNo;
      ASSERT_TRUE(std::isfinite(hub.transform().rotation())) << "frame " << frameNo;
      EXPECT_NEAR(at.x, frameNo * 0.1f + 0.5f, 1e-3f) << "frame " << frameNo;
      EXPECT_NEAR(at.y, 1.5f, 1e-3f) << "frame " << frameNo;
    }
  }
}

// A joint made between two dynamic bodies that both stop being dynamic later (a car's hub and
// frame made kinematic after the joint was built) lets go as well: no pose that is not a number.
TEST_F(Joint2DTest, AJointWhoseBodiesStopBeingDynamicHoldsStill) {
  for (const char* kind : {"spring", "slider", "hinge", "wheel"}) {
    SCOPED_TRACE(kind);
    ResetWorld();
    OneStepPerFrame();
    SceneObject& frame = world().CreateObject("Frame");
    frame.transform().SetPosition({0, 2, 0});
    auto* frameBody = frame.AddComponent<Rigidbody2D>();
    SceneObject& hub = world().CreateObject("Hub", &frame.transform());
    hub.transform().SetLocalPosition({0.5f, -0.5f, 0});
    auto* hubBody = hub.AddComponent<Rigidbody2D>();
    hub.AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    AddJoint(hub, kind)->SetConnectedBody(frameBody);
    RunFrames(2);
    frameBody->SetBodyType(RigidbodyType2D::Kinematic);
    hubBody->SetBodyType(RigidbodyType2D::Kinematic);
    for (int frameNo = 0; frameNo < 30; ++frameNo) {
      frame.transform().SetPosition({frameNo * 0.1f, 2, 0});
      hub.transform().SetLocalPosition({0.5f, -0.5f, 0});
      RunFrames(1);
      Vector2 at = Position(hub);
      ASSERT_TRUE(std::isfinite(at.x) && std::isfinite(at.y)) << "frame " << frameNo;
      ASSERT_TRUE(std::isfinite(hub.transform().rotation())) << "frame " << frameNo;
    }
  }
}

// A value given through a setter to a running joint (nothing else of it or of its bodies changing)
// reaches the live joint by the next steps, for each kind and each value.
TEST_F(Joint2DTest, AValueSetOnARunningJointReachesIt) {
  struct Rig {
    SceneObject* hub;
    Joint2D* joint;
    Vector2 first;  // where the hub was when the watch began
  };
  struct Case {
    const char* name;
    std::function<void(Joint2D&)> before, change;
    const char* kind;
    std::function<void(const Rig&, float& seen)> watch;  // seen over the last half second after the change
    float low, high;
  };
  auto angle = [](const Rig& r, float& seen) { seen = static_cast<HingeJoint2D*>(r.joint)->jointAngle(); };
  auto spin = [](const Rig& r, float& seen) { seen = Body(*r.hub).angularVelocity(); };
  auto slide = [](const Rig& r, float& seen) { seen = std::fabs(static_cast<SliderJoint2D*>(r.joint)->jointTranslation()); };
  auto sag = [](const Rig& r, float& seen) { seen = static_cast<WheelJoint2D*>(r.joint)->jointTranslation(); };
  auto below = [](const Rig& r, float& seen) { seen = 2 - Position(*r.hub).y; };
  auto wander = [](const Rig& r, float& seen) { seen = std::max(seen, Vector2::Distance(Position(*r.hub), r.first)); };
  auto fastest = [](const Rig& r, float& seen) { seen = std::max(seen, std::fabs(Body(*r.hub).velocity().y)); };
  auto hinge = [](auto f) { return [f](Joint2D& j) { f(static_cast<HingeJoint2D&>(j)); }; };
  auto slider = [](auto f) { return [f](Joint2D& j) { f(static_cast<SliderJoint2D&>(j)); }; };
  auto wheel = [](auto f) { return [f](Joint2D& j) { f(static_cast<WheelJoint2D&>(j)); }; };
  auto spring = [](auto f) { return [f](Joint2D& j) { f(static_cast<SpringJoint2D&>(j)); }; };
  const float sag4 = 9.81f / (4 * 4 * 4 * kPi * kPi);
  const Case cases[] = {
      {"hinge motor switched on", hinge([](HingeJoint2D& h) { h.SetMotor({180, 1000}); }),
       hinge([](HingeJoint2D& h) { h.SetUseMotor(true); }), "hinge", spin, 179, 181},
      {"hinge motor's speed", hinge([](HingeJoint2D& h) { h.SetUseMotor(true); h.SetMotor({180, 1000}); }),
       hinge([](HingeJoint2D& h) { h.SetMotor({-90, 1000}); }), "hinge", spin, -91, -89},
      {"hinge limits narrowed", hinge([](HingeJoint2D& h) { h.SetUseLimits(true); h.SetLimits({-30, 30}); }),
       hinge([](HingeJoint2D& h) { h.SetLimits({-10, 10}); }), "rod", angle, -12.5f, -9.5f},
      {"hinge moved to the rod's middle", [](Joint2D&) {}, hinge([](HingeJoint2D& h) { h.SetAnchor({0, 0}); }), "rod",
       wander, 0, 0.01f},
      {"slider limits switched on", slider([](SliderJoint2D& s) { s.SetLimits({-0.2f, 0.2f}); }),
       slider([](SliderJoint2D& s) { s.SetUseLimits(true); }), "slider", slide, 0.19f, 0.21f},
      {"slider limits narrowed", slider([](SliderJoint2D& s) { s.SetUseLimits(true); s.SetLimits({-0.5f, 0.5f}); }),
       slider([](SliderJoint2D& s) { s.SetLimits({-0.2f, 0.2f}); }), "slider", slide, 0.19f, 0.21f},
      {"wheel spring stiffened", wheel([](WheelJoint2D& w) { w.SetSuspension({1, 2, 90}); }),
       wheel([](WheelJoint2D& w) { w.SetSuspension({1, 4, 90}); }), "wheel", sag, -sag4 - 0.005f, -sag4 + 0.005f},
      {"rod shortened", spring([](SpringJoint2D& s) { s.SetDistance(1); }),
       spring([](SpringJoint2D& s) { s.SetDistance(0.5f); }), "spring", below, 0.49f, 0.51f},
      {"rod made a spring", spring([](SpringJoint2D& s) { s.SetDistance(1); }),
       spring([](SpringJoint2D& s) { s.SetFrequency(4); }), "spring", below,
       1 + sag4 - 0.01f, 1 + sag4 + 0.01f},
      // Let go a metre below the frame, the undamped spring swings a quarter metre up and down.
      {"spring damped", spring([](SpringJoint2D& s) { s.SetDistance(1); s.SetFrequency(1); s.SetDampingRatio(0); }),
       spring([](SpringJoint2D& s) { s.SetDampingRatio(1); }), "spring", fastest, 0, 0.05f},
  };
  // Set while the hub still moves, or once it has come to rest (where it can: a body at rest falls
  // asleep, and the change has to wake it).
  for (bool rested : {false, true})
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (rested ? ", set at rest" : ", set while moving"));
    ResetWorld();
    OneStepPerFrame();
    // A static frame at (0, 2) and a hub held by the joint: a wheel turning in place, a rod
    // hanging from its left end, or a hub below the frame on a slider, a wheel axis or a spring.
    SceneObject& frame = world().CreateObject("Frame");
    frame.transform().SetPosition({0, 2, 0});
    frame.AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    std::string_view kind = c.kind;
    bool rod = kind == "rod";
    SceneObject& hub = rod ? Box("Rod", {2, 2}, {4, 0.2f}) : Ball("Hub", {0, kind == "hinge" ? 2.0f : 1.0f}, 0.2f);
    Body(hub).SetGravityScale(kind == "hinge" ? 0.0f : 1.0f);
    Joint2D* joint = AddJoint(hub, rod ? "hinge" : kind);
    joint->SetConnectedBody(&Body(frame));
    if (rod) joint->SetAnchor({-2, 0});
    if (kind == "slider") static_cast<SliderJoint2D*>(joint)->SetAngle(90);
    if (kind == "spring") {
      auto* s = static_cast<SpringJoint2D*>(joint);
      s->SetAutoConfigureDistance(false);
      s->SetAutoConfigureConnectedAnchor(false);
      s->SetConnectedAnchor({0, 0});
      s->SetFrequency(0);
    }
    c.before(*joint);
    RunSeconds(rested ? 4.0f : 0.25f);
    c.change(*joint);
    RunSeconds(2.5f);
    float seen = 0;
    Rig rig{&hub, joint, Position(hub)};
    for (int frameNo = 0; frameNo < 30; ++frameNo) {
      RunFrames(1);
      c.watch(rig, seen);
    }
    EXPECT_GE(seen, c.low);
    EXPECT_LE(seen, c.high);
  }
}
