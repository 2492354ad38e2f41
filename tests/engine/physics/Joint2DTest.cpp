#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/PhysicsRig.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class Joint2DTest : public EngineTest {};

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
