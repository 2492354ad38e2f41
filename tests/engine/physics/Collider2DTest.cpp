#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace {

class Collider2DTest : public PhysicsTest {};

// Distance from p to a polyline.
float DistanceToPath(Vector2 p, const std::vector<Vector2>& path) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vector2 e = path[i + 1] - path[i];
    float t = Mathf::Clamp01(Vector2::Dot(p - path[i], e) / e.SqrLength());
    best = std::min(best, Vector2::Distance(p, path[i] + e * t));
  }
  return best;
}

SceneObject& Edge(World& world, std::vector<Vector2> points) {
  SceneObject& o = world.CreateObject("Edge");
  o.SetLayer(Layers::NameToLayer("Ground"));
  o.AddComponent<EdgeCollider2D>()->SetPoints(std::move(points));
  return o;
}

}  // namespace

TEST_F(Collider2DTest, ADroppedBoxBeginsAContactWithItsImpactSpeed) {
  SceneObject& ground = GroundBox(0);
  auto* groundLog = ground.AddComponent<ContactLog>();
  // The body's collider sits on a child: both the child and the body's object hear the contact.
  SceneObject& box = world().CreateObject("Box");
  box.transform().SetPosition({0, 2.05f, 0});
  box.AddComponent<Rigidbody2D>();
  auto* boxLog = box.AddComponent<ContactLog>();
  SceneObject& skin = world().CreateObject("Skin", &box.transform());
  skin.AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  auto* skinLog = skin.AddComponent<ContactLog>();

  RunSeconds(1.5f);
  const float impact = std::sqrt(2 * 9.81f * 1.8f);  // 5.94 m/s after falling 1.8 m
  for (ContactLog* log : {boxLog, skinLog}) {
    const auto* begin = log->First("begin");
    ASSERT_NE(begin, nullptr);
    EXPECT_EQ(begin->other, "Ground");
    EXPECT_NEAR(begin->relativeVelocity.Length(), impact, 0.25f);
    EXPECT_GT(begin->relativeVelocity.y, 0) << "the ground moves up towards the falling box";
    ASSERT_FALSE(begin->points.empty());
    EXPECT_NEAR(begin->points[0].normal.y, 1, 1e-3f) << "the normal points from the ground to the box";
    EXPECT_NEAR(begin->points[0].point.y, 0, 0.05f);
    EXPECT_EQ(log->Sequence(), "begin stay") << "resting on the ground, it stays";
  }
  EXPECT_EQ(skinLog->Count("stay"), boxLog->Count("stay"));
  const auto* seen = groundLog->First("begin");
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(seen->other, "Skin");
  EXPECT_NEAR(seen->points[0].normal.y, -1, 1e-3f);
  EXPECT_NEAR(Position(box).y, 0.25f, 0.02f) << "it rests on the ground";

  // Lifting it off ends the contact.
  box.transform().SetPosition({0, 3, 0});
  RunFrames(3);
  EXPECT_EQ(boxLog->entries.back().what, "end");
}

TEST_F(Collider2DTest, ATriggerHearsABodyPassingThroughEachStep) {
  OneStepPerFrame();
  SceneObject& gate = world().CreateObject("Gate");
  auto* box = gate.AddComponent<BoxCollider2D>();
  box->SetIsTrigger(true);
  auto* gateLog = gate.AddComponent<ContactLog>();
  SceneObject& ball = Ball("Ball", {-3, 0}, 0.25f);
  Body(ball).SetGravityScale(0);
  Body(ball).SetVelocity({6, 0});
  auto* ballLog = ball.AddComponent<ContactLog>();

  // One word a step: the step it begins in tells no stay.
  for (int frame = 0; frame < 90; ++frame) {
    size_t before = gateLog->entries.size();
    RunFrames(1);
    ASSERT_LE(gateLog->entries.size(), before + 1) << "frame " << frame << ": " << gateLog->Sequence();
  }
  EXPECT_EQ(gateLog->Sequence(), "trigger-begin trigger-stay trigger-end");
  EXPECT_EQ(ballLog->Sequence(), "trigger-begin trigger-stay trigger-end");
  EXPECT_EQ(gateLog->First("trigger-begin")->other, "Ball");
  EXPECT_EQ(ballLog->First("trigger-begin")->other, "Gate");
  // Overlapping over 1.5 m at 6 m/s is 0.25 s: 15 steps of 1/60 s, one of them the begin.
  EXPECT_NEAR(gateLog->Count("trigger-stay"), 14, 1);
  EXPECT_NEAR(Body(ball).velocity().x, 6, 1e-4f) << "a trigger does not push";
}

TEST_F(Collider2DTest, AFrictionChangeReachesAWheelAlreadyTouching) {
  GroundBox(0);
  SceneObject& wheel = Ball("Wheel", {0, 0.5f}, 0.5f);
  auto* tyre = wheel.GetComponent<CircleCollider2D>();
  auto slick = PhysicsMaterial2D::Create("Slick", 0, 0);
  tyre->SetSharedMaterial(slick);
  auto* log = wheel.AddComponent<ContactLog>();
  RunSeconds(0.3f);
  Body(wheel).SetVelocity({5, 0});
  RunSeconds(0.3f);
  EXPECT_NEAR(Body(wheel).velocity().x, 5, 1e-3f) << "without friction it slides";
  EXPECT_NEAR(Body(wheel).angularVelocity(), 0, 1e-3f);

  // What the suspension does when it hands out new grip: change the material, switch the
  // collider to a trigger and back in the same frame.
  slick->SetFriction(1);
  tyre->SetIsTrigger(true);
  tyre->SetIsTrigger(false);
  int endsBefore = log->Count("end");
  RunFrames(2);  // one step
  EXPECT_LT(Body(wheel).velocity().x, 4.95f) << "the touching contact took up the friction";
  EXPECT_LT(Body(wheel).angularVelocity(), -10) << "the wheel starts to turn (clockwise)";
  RunSeconds(1);
  float rimSpeed = Body(wheel).angularVelocity() * kDeg2Rad * 0.5f;
  EXPECT_NEAR(rimSpeed, -Body(wheel).velocity().x, 0.05f) << "and rolls";
  EXPECT_EQ(log->Count("end"), endsBefore) << "the contact went on";
}

TEST_F(Collider2DTest, EdgesCollideFromBothSidesAndAreSmoothAcrossJoins) {
  // Separate colliders meeting in a 45 degree valley and over a 45 degree crest; the first has
  // repeated and nearly repeated points, which the collider drops.
  std::vector<Vector2> path{{-12, 0}, {0, 0}, {3, 3}, {6, 0}, {20, 0}};
  Edge(world(), {{-12, 0}, {-12, 0}, {-6, 0}, {-6.002f, 0}, {0, 0}});
  Edge(world(), {{0, 0}, {3, 3}});
  Edge(world(), {{3, 3}, {6, 0}, {20, 0}});
  SceneObject& wheel = Ball("Wheel", {-10, 0.4f}, 0.4f);
  Body(wheel).SetVelocity({16, 0});
  float closest = 1e9f, farthest = -1e9f;
  for (int i = 0; i < 240; ++i) {
    RunFrames(1);
    closest = std::min(closest, DistanceToPath(Position(wheel), path));
    farthest = std::max(farthest, Position(wheel).x);
  }
  EXPECT_GT(closest, 0.39f) << "the wheel did not sink at a join";
  EXPECT_GT(farthest, 8) << "it rolled over the crest";

  // From below: a box thrown up at the edge bounces off its underside.
  SceneObject& box = Box("Box", {10, -3});
  Body(box).SetVelocity({0, 15});
  float highest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    RunFrames(1);
    highest = std::max(highest, Position(box).y);
  }
  EXPECT_LT(highest, -0.2f);
  EXPECT_LT(Position(box).y, -3) << "and falls back";
}

TEST_F(Collider2DTest, AConcaveOutlineCollidesAsItsShape) {
  GroundBox(0);
  // A U: a box dropped into the notch rests on the notch's floor, not on the rim.
  SceneObject& cup = world().CreateObject("Cup");
  cup.AddComponent<PolygonCollider2D>()->SetPoints({{-2, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {-1, 1}, {-1, 2}, {-2, 2}});
  SceneObject& box = Box("Box", {0, 3});
  RunSeconds(2);
  EXPECT_NEAR(Position(box).y, 1.25f, 0.02f);
  // An outline of more corners than one convex piece may have: a 16-sided wheel rests on its rim.
  SceneObject& disc = world().CreateObject("Disc");
  disc.transform().SetPosition({6, 2, 0});
  disc.AddComponent<Rigidbody2D>();
  std::vector<Vector2> rim;
  for (int i = 0; i < 16; ++i) rim.push_back({0.5f * std::cos(i * kPi / 8), 0.5f * std::sin(i * kPi / 8)});
  disc.AddComponent<PolygonCollider2D>()->SetPoints(rim);
  RunSeconds(2);
  EXPECT_NEAR(Position(disc).y, 0.5f, 0.03f);
  // A self-crossing outline makes what pieces it can, without failing.
  cup.GetComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
  RunFrames(2);
}

// Acts on contacts in ways that change the world while it is being told about them.
struct Meddler : Component {
  enum class Act { DestroySelf, DestroyOther, SwitchOffCollider, Spawn, DeactivateOther };
  Act act = Act::DestroySelf;
  int begins = 0;
  void OnContactBegin(const Collision2D& c) override {
    if (begins++ > 0) return;  // only at its first contact
    switch (act) {
      case Act::DestroySelf:
        world().Destroy(object());
        break;
      case Act::DestroyOther:
        if (c.rigidbody) world().Destroy(c.rigidbody->object());
        break;
      case Act::SwitchOffCollider:
        c.ownCollider->SetEnabled(false);
        break;
      case Act::Spawn: {
        SceneObject& spawned = world().CreateObject("Spawned");
        spawned.transform().SetPosition(transform().position() + Vector3{0, 2, 0});
        spawned.AddComponent<Rigidbody2D>();
        spawned.AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        break;
      }
      case Act::DeactivateOther:
        c.object().SetActive(false);
        break;
    }
  }
};

TEST_F(Collider2DTest, ChangingTheWorldInsideACallbackIsSafe) {
  SceneObject& ground = GroundBox(0);
  auto* groundLog = ground.AddComponent<ContactLog>();
  SceneObject& plate = world().CreateObject("Plate");
  plate.transform().SetPosition({3, 0.5f, 0});
  plate.AddComponent<BoxCollider2D>()->SetSize({1, 0.2f});
  struct Case {
    Meddler::Act act;
    float x;
  };
  std::vector<Ref<SceneObject>> boxes;
  for (Case c : {Case{Meddler::Act::DestroySelf, -6}, Case{Meddler::Act::SwitchOffCollider, -3},
                 Case{Meddler::Act::Spawn, 0}, Case{Meddler::Act::DeactivateOther, 3}}) {
    SceneObject& box = Box("Box", {c.x, 1.5f});
    box.AddComponent<Meddler>()->act = c.act;
    boxes.emplace_back(&box);
  }
  // One box lands on another and destroys the body it hit.
  SceneObject& lower = Box("Lower", {6, 0.25f});
  SceneObject& upper = Box("Upper", {6, 1.5f});
  upper.AddComponent<Meddler>()->act = Meddler::Act::DestroyOther;
  Ref<SceneObject> lowerRef(&lower);

  RunSeconds(2);
  EXPECT_FALSE(boxes[0]) << "destroyed at the end of the frame of its contact";
  EXPECT_LT(Position(*boxes[1]).y, -1) << "with its collider off it fell through";
  ASSERT_NE(world().Find("Spawned"), nullptr);
  EXPECT_NEAR(Position(*world().Find("Spawned")).y, 0.7f, 0.02f) << "made in a callback, it landed on its maker";
  EXPECT_FALSE(plate.activeSelf());
  EXPECT_NEAR(Position(*boxes[3]).y, 0.25f, 0.02f) << "its plate gone, it fell to the ground";
  EXPECT_FALSE(lowerRef);
  EXPECT_NEAR(Position(upper).y, 0.25f, 0.02f);
  EXPECT_GE(groundLog->Count("begin"), 4);
}

TEST_F(Collider2DTest, AColliderBelongsToTheNearestBodyAbove) {
  GroundBox(0);
  // A car body with a part on a child object: the part's collider is the body's.
  SceneObject& car = Box("Car", {0, 3}, {2, 0.5f}, 10);
  SceneObject& part = world().CreateObject("Part", &car.transform());
  part.transform().SetLocalPosition({0, 0.5f, 0});
  auto* partBox = part.AddComponent<BoxCollider2D>();
  partBox->SetSize({0.5f, 0.5f});
  EXPECT_EQ(partBox->attachedRigidbody(), &Body(car));
  RunSeconds(1);
  EXPECT_NEAR(Position(part).y, 0.75f, 0.02f) << "it rides on the car";

  // The part breaks off: it goes under a new object, which then gets a body of its own.
  SceneObject& broken = world().CreateObject("DestroyedComponent");
  broken.transform().SetPosition(part.transform().position());
  part.transform().SetParent(&broken.transform());
  broken.AddComponent<Rigidbody2D>()->SetMass(5);
  Body(broken).SetVelocity({4, 0});
  RunSeconds(1.5f);
  EXPECT_EQ(partBox->attachedRigidbody(), &Body(broken));
  EXPECT_GT(Position(part).x, 1.5f) << "it left the car";
  EXPECT_NEAR(Position(car).x, 0, 0.05f);

  // Its body removed, it stays where it is as ground: a box dropped on it lands on it.
  Vector2 restingAt = Position(part);
  world().Destroy(*broken.GetComponent<Rigidbody2D>());
  RunFrames(2);
  EXPECT_EQ(partBox->attachedRigidbody(), nullptr);
  SceneObject& box = Box("Box", restingAt + Vector2{0, 2});
  RunSeconds(1.5f);
  EXPECT_NEAR(Position(box).y, restingAt.y + 0.5f, 0.03f);
  EXPECT_EQ(Position(part), restingAt);
}

TEST_F(Collider2DTest, ShapesAreBuiltInTheirBodysFrameFarFromTheOrigin) {
  // Tracks are kilometres long: a small box turns the same far out as at the origin (its
  // rotational inertia comes from its shape as built).
  OneStepPerFrame();
  auto spin = [&](Vector2 at) {
    SceneObject& box = Box("Crate", at, {0.3f, 0.3f});
    Body(box).SetGravityScale(0);
    RunFrames(1);
    Body(box).AddTorque(0.01f, ForceMode2D::Impulse);
    return Body(box).angularVelocity();
  };
  float atOrigin = spin({0, 0});
  for (float x : {400.0f, 4000.0f}) EXPECT_FLOAT_EQ(spin({x, 0}), atOrigin) << "at " << x << " m";
}

TEST_F(Collider2DTest, AMovedColliderIsTakenUpBeforeTheNextStep) {
  // A shelf of ground below an object that has no physics of its own, a ball resting on it.
  SceneObject& rack = world().CreateObject("Rack");
  SceneObject& shelf = world().CreateObject("Shelf", &rack.transform());
  shelf.AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
  SceneObject& ball = Ball("Ball", {0, 0.4f});
  RunSeconds(1);
  EXPECT_NEAR(Position(ball).y, 0.35f, 0.02f);
  auto* log = ball.AddComponent<ContactLog>();
  RunFrames(2);
  EXPECT_EQ(log->Sequence(), "stay") << "a listener added while touching hears the contact";

  // Moving the rack moves the shelf from under the ball, and casts find it at its new place.
  rack.transform().SetPosition({5, 0, 0});
  EXPECT_TRUE(Physics2D::Raycast({0.8f, 2}, {0, -1}, 5)) << "casts see it where the last step left it";
  RunFrames(2);
  EXPECT_FALSE(Physics2D::Raycast({0.8f, 2}, {0, -1}, 5));
  EXPECT_TRUE(Physics2D::Raycast({5.8f, 2}, {0, -1}, 5));
  RunSeconds(0.5f);
  EXPECT_LT(Position(ball).y, -0.5f);
  EXPECT_EQ(log->Sequence(), "stay end");
}

// Stays are told only where someone listens, and a listener that comes while two colliders already
// touch hears them from the next step on, on either side and on the body's object.
TEST_F(Collider2DTest, AListenerAddedToTouchingCollidersHearsTheirStays) {
  OneStepPerFrame();
  SceneObject& ground = GroundBox(0);
  SceneObject& box = Box("Box", {0, 0.25f});
  SceneObject& skin = world().CreateObject("Skin", &box.transform());
  skin.AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  RunFrames(30);
  for (SceneObject* listener : {&ground, &box, &skin}) {
    auto* log = listener->AddComponent<ContactLog>();
    RunFrames(3);
    EXPECT_EQ(log->Count("begin"), 0) << listener->name();
    EXPECT_GE(log->Count("stay"), 2) << listener->name() << " hears the contact it came into";
  }
}
