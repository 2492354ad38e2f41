/*
 * Loads a scene and its physics materials from the fixture content and checks the bodies,
 * colliders, joints and materials that come out. The fixture puts that content in place around
 * each test. The first test reads the freshly loaded values, lets the physics run for a second,
 * then clones the car and checks the copy the same way. The second asks the physics world for a
 * material that has no file.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/physics/PhysicsTest.h"

using namespace engine;

namespace {

class PhysicsContentTest : public PhysicsTest {
 protected:
  PhysicsContentTest() : content_(testing_support::FixturesDir() / "content") {}
  // Constructed after the base fixture and destroyed before it, so it is there for the whole test
  // body.
  testing_support::ContentSwap content_;
};

}  // namespace

TEST_F(PhysicsContentTest, ScenesSetBodiesCollidersJointsAndMaterials) {
  ASSERT_TRUE(world().LoadSceneNow("Physics"));
  SceneObject* car = world().Find("Car");
  SceneObject* wheel = world().Find("Wheel");
  SceneObject* spare = world().Find("Spare");
  ASSERT_TRUE(car && wheel && spare);
  EXPECT_EQ(Body(*car).mass(), 8);
  EXPECT_EQ(Body(*car).constraints(), RigidbodyConstraints2D::FreezePositionX);

  auto grippy = wheel->GetComponent<CircleCollider2D>()->sharedMaterial();
  ASSERT_TRUE(grippy);
  EXPECT_EQ(grippy->name(), "Grippy");
  EXPECT_FLOAT_EQ(grippy->friction(), 0.9f);
  EXPECT_FLOAT_EQ(grippy->bounciness(), 0.2f);
  // Compares the pointers, not the values: both colliders must hold the same material object.
  EXPECT_EQ(spare->GetComponent<CircleCollider2D>()->sharedMaterial(), grippy) << "one material per name";
  auto hull = car->GetComponent<BoxCollider2D>()->sharedMaterial();
  ASSERT_TRUE(hull);
  EXPECT_FLOAT_EQ(hull->friction(), 0.1f);
  EXPECT_FLOAT_EQ(hull->bounciness(), 0);
  EXPECT_EQ(world().Find("Sensor")->GetComponent<EdgeCollider2D>()->sharedMaterial(), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "content/physics/Broken.json: friction: expected a number"));

  auto* hinge = wheel->GetComponent<HingeJoint2D>();
  EXPECT_EQ(hinge->connectedBody(), &Body(*car));
  EXPECT_EQ(spare->GetComponent<Collider2D>()->attachedRigidbody(), &Body(*car));
  EXPECT_EQ(wheel->GetComponent<Collider2D>()->attachedRigidbody(), &Body(*wheel));

  RunSeconds(1);
  EXPECT_NEAR(Position(*car).x, 0, 1e-4f);
  EXPECT_NEAR(hinge->jointSpeed(), -360, 1) << "the motor turns the wheel";
  // The offset (0.8, -0.6) has length 1, the distance at which the clone's wheel is checked below.
  EXPECT_NEAR(hinge->connectedAnchor().x, 0.8f, 1e-3f) << "placed where the wheel was";
  EXPECT_NEAR(hinge->connectedAnchor().y, -0.6f, 1e-3f);

  // A clone carries the same shared material and its own joint to its own body.
  SceneObject* copy = world().Clone(*car, Vector3{5, 2, 0}, 0);
  ASSERT_NE(copy, nullptr);
  // Find may give null, so it is tested before object() is called, and the assertion below reports
  // a missing wheel.
  SceneObject* copiedWheel = copy->transform().Find("Wheel") ? &copy->transform().Find("Wheel")->object() : nullptr;
  ASSERT_NE(copiedWheel, nullptr);
  EXPECT_EQ(copiedWheel->GetComponent<CircleCollider2D>()->sharedMaterial(), grippy);
  EXPECT_EQ(copiedWheel->GetComponent<HingeJoint2D>()->connectedBody(), copy->GetComponent<Rigidbody2D>());
  RunSeconds(1);
  // The clone was placed at x 5 and must keep it, as the car kept 0.
  EXPECT_NEAR(Position(*copy).x, 5, 1e-4f);
  EXPECT_NEAR(Vector2::Distance(Position(*copiedWheel), Position(*copy)), 1, 0.01f) << "its wheel hangs on it";
}

TEST_F(PhysicsContentTest, AMissingMaterialIsAnErrorThatNamesTheFile) {
  SceneObject& o = world().CreateObject("Box");
  EXPECT_EQ(PhysicsWorld::Of(world()).Material("Nowhere"), nullptr);
  EXPECT_TRUE(log().Contains(LogLevel::Error, "content/physics/Nowhere.json"));
  (void)o;
}
