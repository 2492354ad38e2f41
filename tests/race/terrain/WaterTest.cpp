#include "race/terrain/Water.h"
#include "race/terrain/WaterDetector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

using engine::Vector2;

namespace {

class WaterTest : public testing_support::EngineTest {
 protected:
  WaterTest() { world().time().fixedDeltaTime = kFrame; }

  /// A valley: ground falling from (-10, 5) to (0, -5) and rising to (10, 5).
  void Valley() {
    engine::SceneObject& o = world().CreateObject("Ground");
    o.SetLayer(engine::Layers::NameToLayer("Ground"));
    o.AddComponent<engine::EdgeCollider2D>()->SetPoints({{-10, 5}, {0, -5}, {10, 5}});
  }

  /// The default water (rectangle from x -10 to 10, water line 0, bottom -3) at the origin.
  Water& MakeWater(float width = 20) {
    engine::SceneObject& o = world().CreateObject("Water");
    o.SetLayer(engine::Layers::NameToLayer("Water"));
    auto* water = o.AddComponent<Water>();
    water->_Width = width;
    water->_Left = -width / 2;
    RunFrames(1);
    return *water;
  }
};

TEST_F(WaterTest, OpenAirKeepsTheRectangleAndTheDefaultsMakeAHundredColumns) {
  Water& water = MakeWater();
  ASSERT_TRUE(water.Inited);
  EXPECT_EQ(water.xpositions.size(), 101u);
  EXPECT_EQ(water.meshes.size(), 100u);
  EXPECT_EQ(water.colliders.size(), 100u);
  EXPECT_EQ(water.meshobjects.size(), 100u);
  EXPECT_FLOAT_EQ(water.xpositions.front(), -10);
  EXPECT_FLOAT_EQ(water.xpositions.back(), 10);
  EXPECT_EQ(water.Body->positionCount(), 101);
  // With no ground below, the strips reach down to the rectangle's bottom, and taper at both ends.
  EXPECT_FLOAT_EQ(water.meshes[50]->vertices()[2].y, -3);
  EXPECT_FLOAT_EQ(water.meshes[0]->vertices()[2].y, 0);
  EXPECT_FLOAT_EQ(water.meshes[99]->vertices()[3].y, water.ypositions[100]);
}

TEST_F(WaterTest, BanksTrimTheWaterToTheValley) {
  Valley();
  Water& water = MakeWater();
  ASSERT_TRUE(water.Inited);
  EXPECT_NEAR(water.xpositions.front(), -5, 1e-3f);
  EXPECT_NEAR(water.xpositions.back(), 5, 1e-3f);
  EXPECT_EQ(water.xpositions.size(), 51u);
  // The strips follow the valley floor (y = |x| - 5) within the rays' reach, 3 below the water
  // line; deeper down they stop at the rectangle's bottom.
  const auto& shallow = water.meshes[40]->vertices();
  EXPECT_NEAR(shallow[2].y, std::fabs(shallow[2].x) - 5, 1e-3f);
  EXPECT_NEAR(shallow[3].y, std::fabs(shallow[3].x) - 5, 1e-3f);
  EXPECT_FLOAT_EQ(water.meshes[25]->vertices()[2].y, -3);
}

TEST_F(WaterTest, WaterNarrowerThanOneColumnIsNotBuilt) {
  Water& water = MakeWater(0.05f);
  EXPECT_FALSE(water.Inited);
  EXPECT_TRUE(water.meshes.empty());
  EXPECT_TRUE(log().Contains("narrower than one column"));
  RunFrames(3);  // and the physics steps leave it alone
}

TEST_F(WaterTest, APushedColumnSwingsBackWithDecayAndStirsItsNeighbours) {
  Water& water = MakeWater();
  water.ypositions[50] -= 1;
  water.StepColumns();
  EXPECT_NE(water.velocities[49], 0);
  EXPECT_NE(water.velocities[51], 0);
  EXPECT_FLOAT_EQ(water.velocities[49], water.velocities[51]);
  float first = 0, late = 0;
  for (int step = 0; step < 600; ++step) {
    water.StepColumns();
    float amplitude = std::fabs(water.ypositions[50] - water.baseheight);
    if (step < 100) first = std::max(first, amplitude);
    else if (step >= 500) late = std::max(late, amplitude);
  }
  EXPECT_LT(late, first * 0.05f);
  for (float v : water.velocities) ASSERT_FALSE(std::isnan(v));
}

TEST(WaterSplash, PicksTheNearestColumnAndHalfwayGoesToTheEvenOne) {
  Water water;
  water.xpositions = {0, 1, 2, 3, 4};
  for (auto [x, k] : std::vector<std::pair<float, int>>{
           {0, 0}, {0.4f, 0}, {0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {3.5f, 4}, {4, 4}, {-0.1f, -1}, {4.1f, -1}})
    EXPECT_EQ(water.SplashIndex(x), k) << x;
}

TEST_F(WaterTest, ABodyFallingInKicksItsColumnAndTheDragHoldsItBack) {
  Water& water = MakeWater();
  engine::SceneObject& ball = world().CreateObject("Ball");
  ball.transform().SetPosition({0, 5, 0});
  auto* body = ball.AddComponent<engine::Rigidbody2D>();
  body->SetGravityScale(0);
  auto* collider = ball.AddComponent<engine::CircleCollider2D>();
  body->SetVelocity({0, -10});
  // A body of mass 1 at -10 into a column of density 100.
  auto* column = water.colliders[50]->GetComponent<WaterDetector>();
  ASSERT_EQ(column->water(), &water);
  column->OnTriggerBegin(*collider);
  int k = water.SplashIndex(water.colliders[50]->transform().position().x);
  EXPECT_FLOAT_EQ(water.velocities[static_cast<size_t>(k)], -0.1f);

  // In the water: a constant pull against the motion (mass × 10 by default), none at rest.
  ball.transform().SetPosition({0, -1.5f, 0});
  body->SetVelocity({5, 0});
  RunFrames(2);  // the trigger notices the ball
  float before = body->velocity().x;
  RunFrames(10);
  EXPECT_NEAR(body->velocity().x, before - 10 * 10 * kFrame, 0.05f);
  body->SetVelocity({0, 0});
  RunFrames(5);
  EXPECT_EQ(body->velocity(), Vector2(0, 0));
}

}  // namespace
