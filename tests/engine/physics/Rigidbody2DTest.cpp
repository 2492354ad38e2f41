#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/physics/Box2DGlue.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace {

class Rigidbody2DTest : public PhysicsTest {};

// Counts the physics steps its object takes part in.
struct StepCounter : Component {
  int steps = 0;
  void OnPhysicsStep() override { ++steps; }
};

}  // namespace

TEST_F(Rigidbody2DTest, FreezingXHoldsXWhileTheBodyFallsAndTurns) {
  GroundBox(0);
  // Two boxes pushed sideways as they land on slopes: one frozen from the start, one frozen
  // after it has taken part in a step.
  auto drop = [&](const char* name, float x) -> SceneObject& {
    SceneObject& ramp = world().CreateObject("Ramp");
    ramp.transform().SetPosition({x - 0.3f, 1, 0});
    ramp.transform().SetRotation(-30);
    ramp.AddComponent<BoxCollider2D>()->SetSize({4, 0.2f});
    SceneObject& box = Box(name, {x, 4});
    Body(box).SetVelocity({3, 0});
    Body(box).AddForce({500, 0});
    return box;
  };
  SceneObject& box = drop("Box", 0.3f);
  Body(box).SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  SceneObject& later = drop("Later", 10.3f);
  RunFrames(3);  // two steps
  Body(later).SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  const float laterX = Position(later).x;
  float lowest = 4;
  for (int i = 0; i < 90; ++i) {
    RunFrames(1);
    ASSERT_FLOAT_EQ(Position(box).x, 0.3f) << "frame " << i;
    ASSERT_FLOAT_EQ(Position(later).x, laterX) << "frame " << i;
    lowest = std::min(lowest, Position(box).y);
  }
  EXPECT_LT(lowest, 2) << "it fell";
  EXPECT_NE(box.transform().rotation(), 0) << "and turned on the ramp";

  // Lifting the constraint lets it slide off the ramp.
  Body(box).SetConstraints(RigidbodyConstraints2D::None);
  RunSeconds(1);
  EXPECT_GT(Position(box).x, 0.5f);
}

TEST_F(Rigidbody2DTest, ForcesAddUpUntilTheNextStepAndImpulsesActAtOnce) {
  OneStepPerFrame();
  // A 1 x 1 box of 6 kg turns with an inertia of 6 * (1 + 1) / 12 = 1 kg m².
  SceneObject& box = Box("Box", {0, 0}, {1, 1}, 6);
  Body(box).SetGravityScale(0);
  RunFrames(1);
  EXPECT_NEAR(Body(box).inertia(), 1, 1e-4f);
  Body(box).AddForce({30, 0});
  Body(box).AddForce({30, 0});
  EXPECT_EQ(Body(box).velocity().x, 0) << "a force waits for the step";
  RunFrames(1);
  EXPECT_NEAR(Body(box).velocity().x, 60.0f / 6 * kFrame, 1e-4f);
  RunFrames(1);
  EXPECT_NEAR(Body(box).velocity().x, 60.0f / 6 * kFrame, 1e-4f) << "and is used up by it";

  Body(box).AddForce({0, 12}, ForceMode2D::Impulse);
  EXPECT_NEAR(Body(box).velocity().y, 2, 1e-4f);
  Body(box).AddTorque(1, ForceMode2D::Impulse);
  EXPECT_NEAR(Body(box).angularVelocity(), kRad2Deg, 1e-2f) << "1 rad/s, in degrees";
  Body(box).SetAngularVelocity(90);
  RunSeconds(1);
  EXPECT_NEAR(box.transform().rotation(), 90, 1.5f) << "90 degrees per second for a second";
}

// However hard it is spun, a body turns at most a quarter turn a step; its inertia is about its
// centre of mass, wherever its collider sits.
TEST_F(Rigidbody2DTest, TheSpinCeilingAndTheInertiaAboutTheCentre) {
  OneStepPerFrame();
  SceneObject& box = Box("Box", {0, 0}, {1, 1}, 6);
  box.GetComponent<BoxCollider2D>()->SetOffset({2, 0});
  Body(box).SetGravityScale(0);
  RunFrames(1);
  EXPECT_NEAR(Body(box).inertia(), 1, 1e-3f);
  EXPECT_NEAR(Physics2D::maxAngularSpeed(), 90 / Time::fixedDeltaTime(), 1e-2f);
  Body(box).AddTorque(1e6f);
  RunFrames(1);
  EXPECT_NEAR(Body(box).angularVelocity(), Physics2D::maxAngularSpeed(), 1) << "the step ends at the ceiling";
}

TEST_F(Rigidbody2DTest, MovingARootByItsTransformTakesItsBodiesAlong) {
  GroundBox(0);
  SceneObject& root = Box("Car", {0, 1}, {2, 0.5f}, 10);
  SceneObject& wheel = Ball("Wheel", {0, 0}, 0.3f);
  wheel.transform().SetParent(&root.transform());
  wheel.transform().SetLocalPosition({0.8f, -0.5f, 0});
  SceneObject& hub = world().CreateObject("Hub", &root.transform());
  hub.transform().SetLocalPosition({-0.8f, -0.5f, 0});
  hub.AddComponent<Rigidbody2D>();
  RunSeconds(0.5f);

  // Running: the whole car jumps to the new place.
  root.transform().SetPosition({20, 5, 0});
  RunFrames(1);
  EXPECT_NEAR(Position(root).x, 20, 0.01f);
  EXPECT_NEAR(Position(wheel).x, 20.8f, 0.05f);
  EXPECT_NEAR(Position(hub).x, 19.2f, 0.05f);

  // Switched off (hidden opponents are moved by arithmetic), then on again.
  root.SetActive(false);
  RunFrames(2);
  root.transform().SetPosition({-10, 3, 0});
  RunFrames(3);
  EXPECT_NEAR(Position(wheel).x, -9.2f, 0.05f) << "the transforms moved";
  root.SetActive(true);
  RunFrames(1);
  EXPECT_NEAR(Position(root).x, -10, 0.01f) << "and the bodies start there";
  EXPECT_NEAR(Position(wheel).x, -9.2f, 0.05f);
  EXPECT_NEAR(Position(hub).x, -10.8f, 0.05f);
  RunSeconds(2);
  EXPECT_NEAR(Position(wheel).y, 0.3f, 0.02f) << "then fall to the ground from there";
  EXPECT_NEAR(Position(wheel).x, -9.2f, 0.2f);
}

TEST_F(Rigidbody2DTest, KinematicAndStaticBodiesAndSimulationOff) {
  GroundBox(0);
  SceneObject& lift = Box("Lift", {0, 1});
  Body(lift).SetIsKinematic(true);
  Body(lift).SetVelocity({0, 1});
  SceneObject& rider = Box("Rider", {0, 1.6f});
  SceneObject& ghost = Box("Ghost", {3, 2});
  Body(ghost).SetSimulated(false);
  RunSeconds(1);
  EXPECT_NEAR(Position(lift).y, 2, 0.05f) << "kinematic: moved by its velocity, not by gravity";
  EXPECT_NEAR(Position(rider).y, 2.5f, 0.05f) << "and carries what stands on it";
  EXPECT_EQ(Position(ghost).y, 2) << "not simulated: stands still";
  EXPECT_FALSE(Physics2D::Raycast({3, 5}, {0, -1}, 10, Layers::kAll).collider == ghost.GetComponent<Collider2D>());

  Body(lift).SetBodyType(RigidbodyType2D::Dynamic);
  Body(ghost).SetSimulated(true);
  RunSeconds(1.5f);
  EXPECT_NEAR(Position(lift).y, 0.25f, 0.05f) << "dynamic again, it falls";
  EXPECT_NEAR(Position(ghost).y, 0.25f, 0.05f);
  Body(ghost).SetBodyType(RigidbodyType2D::Static);
  Body(ghost).SetVelocity({5, 0});
  RunSeconds(0.5f);
  EXPECT_NEAR(Position(ghost).x, 3, 1e-4f);
}

TEST_F(Rigidbody2DTest, NoStepRunsWhileTheTimeScaleIsZero) {
  GroundBox(0);
  SceneObject& box = Box("Box", {0, 3});
  auto* counter = box.AddComponent<StepCounter>();
  auto* log = box.AddComponent<ContactLog>();
  RunSeconds(0.3f);
  Vector2 before = Position(box);
  int steps = counter->steps;
  Time::SetTimeScale(0);
  RunSeconds(2);
  EXPECT_EQ(Position(box), before);
  EXPECT_EQ(counter->steps, steps);
  EXPECT_TRUE(log->entries.empty());
  Time::SetTimeScale(1);
  RunSeconds(1.5f);
  EXPECT_NEAR(Position(box).y, 0.25f, 0.02f);
  EXPECT_EQ(log->Count("begin"), 1);
}

TEST_F(Rigidbody2DTest, APlaceOrSizeOutsideTheWorldIsAnErrorNamingTheObjectNotAnAssertion) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    Vector2 at;
    Vector2 size;
    const char* expected;
  } cases[] = {
      {"Far", {1e30f, 0}, {1, 1}, "\"Far\" is at"},
      {"Endless", {0, -inf}, {1, 1}, "\"Endless\" is at"},
      {"NotANumber", {nan, 1}, {1, 1}, "\"NotANumber\" is at"},
      {"Huge", {0, 0}, {1e30f, 1}, "a collider of \"Huge\" reaches outside"},
  };
  for (const Case& c : cases) {
    log().Clear();
    SceneObject& box = Box(c.name, c.at, c.size);
    RunFrames(2);
    EXPECT_TRUE(log().Contains(LogLevel::Error, c.expected)) << c.name;
    EXPECT_TRUE(std::isfinite(Position(box).x) && std::isfinite(Position(box).y)) << c.name;
    world().DestroyImmediate(box);
  }
  // A body moved out of the world later stays inside it too (its collider, out of the world with
  // it, is left out).
  SceneObject& moved = Box("Moved", {0, 0});
  RunFrames(1);
  log().Clear();
  moved.transform().SetPosition({inf, 0, 0});
  RunFrames(2);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "\"Moved\""));
  EXPECT_LE(std::abs(Position(moved).x), 1e6f);
}

// A mass far beyond anything a level holds (or one that is no number) is an error naming the
// object, and the body takes the heaviest mass there is, so the steps still end and stay finite.
TEST_F(Rigidbody2DTest, AMassOutsideItsRangeIsAnErrorNamingTheObject) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  GroundBox();
  SceneObject& light = Box("Light", {0.2f, 3});
  for (auto [name, mass] : {std::pair{"Heavy", 1e38f}, {"Endless", std::numeric_limits<float>::infinity()},
                            {"NotANumber", nan}}) {
    log().Clear();
    SceneObject& box = Box(name, {0, 1}, {0.5f, 0.5f}, mass);
    RunFrames(60);
    EXPECT_TRUE(log().Contains(LogLevel::Error, std::string("\"") + name + "\" has a mass of")) << name;
    EXPECT_TRUE(std::isfinite(Position(box).y) && std::isfinite(Position(light).y)) << name;
    world().DestroyImmediate(box);
  }
  log().Clear();
  Box("Car", {3, 1}, {0.5f, 0.5f}, 1e6f);
  RunFrames(2);
  EXPECT_FALSE(log().Contains("has a mass of")) << "the heaviest mass itself is in range";
}

// A body's angle reaches its transform within one turn, bit for bit as the remainder of a turn
// gives it, around the turns' edges and far from them.
TEST_F(Rigidbody2DTest, AnglesReachTransformsWithinATurnAsTheRemainderGivesThem) {
  auto remainder = [](float radians) {
    float d = std::fmod(radians * kRad2Deg, 360.0f);
    return d < 0 ? d + 360.0f : d;
  };
  std::vector<float> angles = {0.0f, -0.0f, 1e-30f, -1e-30f, 1e4f, -1e4f, 1e30f, -1e30f,
                               std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()};
  for (float turn : {2 * kPi, -2 * kPi, 4 * kPi, -4 * kPi}) {
    float r = turn;
    for (int i = 0; i < 64; ++i) r = std::nextafter(r, 0.0f);
    for (int i = 0; i < 128; ++i, r = std::nextafter(r, 2 * turn)) angles.push_back(r);
  }
  for (int i = -200000; i <= 200000; ++i) angles.push_back(static_cast<float>(i) * 1e-4f);
  // Many turns either way: whole turns and their neighbours, and a spread up to 2^24 degrees and past it.
  for (int turns = -3000; turns <= 3000; turns += 7) {
    float r = static_cast<float>(turns) * 360.0f * kDeg2Rad;
    for (int i = 0; i < 8; ++i) r = std::nextafter(r, 0.0f);
    for (int i = 0; i < 16; ++i, r = std::nextafter(r, turns < 0 ? -1e30f : 1e30f)) angles.push_back(r);
  }
  for (float r = 1e-3f; r < 1e7f; r *= 1.0001f) {
    angles.push_back(r);
    angles.push_back(-r);
  }
  for (float r : angles)
    ASSERT_EQ(std::bit_cast<uint32_t>(Degrees360(r)), std::bit_cast<uint32_t>(remainder(r))) << r;
}
