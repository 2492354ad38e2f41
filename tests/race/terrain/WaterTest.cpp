#include "race/terrain/Water.h"
#include "race/terrain/WaterDetector.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

using engine::Vector2;

namespace {

/// The columns as each physics step finds them, taken before the pool's own step (made before the
/// pool, it steps first).
class ColumnsBeforeStep final : public engine::Component {
 public:
  Water* water = nullptr;
  std::vector<float> y, v;

  void OnPhysicsStep() override {
    if (!water) return;
    y = water->ypositions;
    v = water->velocities;
  }
};

/// The strips and the surface line refitted at every physics step, right after the pool's own
/// step, each from the strips of the step before and the ground cast afresh. Each line point
/// shows its column as the spring update left it (its height plus its old velocity), before the
/// spreading passes.
class EveryStepRefit final : public engine::Component {
 public:
  Water* water = nullptr;
  const ColumnsBeforeStep* before = nullptr;
  std::vector<std::array<engine::Vector3, 4>> strips;
  std::vector<engine::Vector3> line;

  void Follow(Water& pool) {
    water = &pool;
    for (const auto& mesh : pool.meshes) {
      const auto& v = mesh->vertices();
      strips.push_back({v[0], v[1], v[2], v[3]});
    }
    for (int i = 0; i < pool.Body->positionCount(); ++i) line.push_back(pool.Body->GetPosition(i));
  }

  void OnPhysicsStep() override {
    const auto& x = water->xpositions;
    const auto& y = water->ypositions;
    const size_t n = x.size();
    for (size_t i = 0; i < n; ++i) {
      const auto& under = strips[std::min(i, n - 2)];
      const float sprung = before->y[i] + before->v[i];
      line[i] = {x[i], std::max(sprung, i % 2 == 0 ? under[2].y : under[3].y), Water::z};
    }
    const float top = water->transform().position().y + water->_Top;
    for (size_t i = 0; i + 1 < n; ++i) {
      const auto old = strips[i];
      const float g0 = i == 0 ? y[0] : water->GroundHeight({x[i], top});
      const float g1 = i + 2 == n ? y[i + 1] : water->GroundHeight({x[i + 1], top});
      strips[i] = {engine::Vector3{x[i], std::max(y[i], old[2].y), Water::z},
                   engine::Vector3{x[i + 1], std::max(y[i + 1], old[3].y), Water::z},
                   engine::Vector3{x[i], g0, Water::z}, engine::Vector3{x[i + 1], g1, Water::z}};
    }
  }
};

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

// The pool keeps the ground under it between casts and refits its strips only in frames that draw:
// what is drawn must be what refitting at every step gives, while a body on the ground layer skims
// into the water and goes, a piece of ground comes and goes, and frames hold two steps or none.
TEST_F(WaterTest, StripsRefittedWhenDrawnAreThoseOfARefitAtEveryStep) {
  Valley();
  auto& before = *world().CreateObject("Before").AddComponent<ColumnsBeforeStep>();
  Water& water = MakeWater();
  ASSERT_TRUE(water.Inited);
  before.water = &water;
  const int ground = engine::Layers::NameToLayer("Ground");
  auto& reference = *world().CreateObject("Reference").AddComponent<EveryStepRefit>();
  reference.Follow(water);
  reference.before = &before;
  engine::SceneObject& stone = world().CreateObject("Stone");
  stone.SetLayer(ground);
  stone.transform().SetPosition({-4, 0.5f, 0});
  stone.AddComponent<engine::Rigidbody2D>()->SetVelocity({6, 0});  // skims over columns, then sinks
  stone.AddComponent<engine::BoxCollider2D>()->SetSize({0.6f, 0.6f});
  water.ypositions[10] -= 0.5f;  // waves, so that the surface crosses the ground near the banks

  auto same = [&](const char* when, int frame) {
    for (size_t i = 0; i < water.meshes.size(); ++i)
      for (size_t v = 0; v < 4; ++v)
        ASSERT_EQ(water.meshes[i]->vertices()[v], reference.strips[i][v]) << when << " frame " << frame << " strip " << i << " vertex " << v;
    for (size_t i = 0; i < reference.line.size(); ++i)
      ASSERT_EQ(water.Body->GetPosition(static_cast<int>(i)), reference.line[i]) << when << " frame " << frame << " point " << i;
  };
  engine::SceneObject* rock = nullptr;
  // Frames from `first`; with `askEvery`, a render pass drawing only the frames asked for draws
  // every so many: the frames between leave the strips as the last drawn frame had them.
  auto run = [&](int first, int last, const char* when, int askEvery = 0) {
    std::vector<engine::Vector3> lastDrawn;
    auto strips = [&] {
      std::vector<engine::Vector3> all;
      for (const auto& mesh : water.meshes) all.insert(all.end(), mesh->vertices().begin(), mesh->vertices().end());
      return all;
    };
    for (int f = first; f < last; ++f) {
      if (f == 40) {  // a piece of ground lands in the water, and goes again
        rock = &world().CreateObject("Rock");
        rock->SetLayer(ground);
        rock->transform().SetPosition({2.5f, -1.5f, 0});
        rock->AddComponent<engine::BoxCollider2D>();
      }
      if (f == 70) world().Destroy(*rock);
      engine::RenderSystem* render = world().GetSystem<engine::RenderSystem>();
      if (f == 20 && render) {
        // On the rays when it goes: the columns under it see the ground again.
        const int k = water.SplashIndex(stone.transform().position().x);
        ASSERT_GE(k, 0);
        EXPECT_GT(reference.strips[static_cast<size_t>(k)][2].y, -2.5f) << "the stone lies on the rays";
        world().Destroy(stone);
      }
      if (askEvery && f % askEvery == 0) render->AskForFrame();
      world().RunFrame(f % 7 == 3 ? 2 * kFrame : f % 11 == 5 ? 0 : kFrame);
      if (!render) continue;
      if (render->drawing()) {
        same(when, f);
        lastDrawn = strips();
      } else if (!lastDrawn.empty()) {
        ASSERT_EQ(strips(), lastDrawn) << when << " frame " << f;
      }
    }
  };
  // Not drawn: the strips stay as they were built until someone asks.
  const auto built = water.meshes[20]->vertices();
  run(0, 30, "undrawn");
  EXPECT_EQ(water.meshes[20]->vertices(), built);
  water.UpdateMeshes();
  same("asked", 30);
  // Drawn: refitted in every frame.
  auto& render = world().AddSystem<engine::RenderSystem>(nullptr);
  run(0, 120, "drawn");
  // Only the frames asked for drawn (a headless run): refitted in those alone.
  render.SetDrawing(engine::RenderSystem::Drawing::WhenAsked);
  water.ypositions[30] -= 0.5f;
  run(120, 200, "asked for", 6);
}

// The spreading passes as one loop over the columns, each taking the deltas in turn: the pool's
// own passes must come to the same bits.
TEST_F(WaterTest, TheSpreadingPassesAddUpAsOneLoopOverTheColumnsDoes) {
  Water& water = MakeWater(2);
  for (size_t i = 0; i < water.ypositions.size(); ++i) water.ypositions[i] += std::sin(static_cast<float>(i) * 1.7f);
  std::vector<float> y = water.ypositions, v = water.velocities;
  const size_t n = y.size();
  std::vector<float> left(n), right(n);
  for (int step = 0; step < 50; ++step) {
    water.StepColumns();
    for (size_t i = 0; i < n; ++i) {
      const float a = -(Water::springconstant * (y[i] - water.baseheight) + Water::damping * v[i]);
      y[i] += v[i];
      v[i] += a;
    }
    for (int pass = 0; pass < 8; ++pass) {
      for (size_t i = 0; i < n; ++i) {
        if (i > 0) v[i - 1] += left[i] = Water::spread * (y[i] - y[i - 1]);
        if (i + 1 < n) v[i + 1] += right[i] = Water::spread * (y[i] - y[i + 1]);
      }
      for (size_t i = 0; i < n; ++i) {
        if (i > 0) y[i - 1] += left[i];
        if (i + 1 < n) y[i + 1] += right[i];
      }
    }
    ASSERT_EQ(water.ypositions, y) << "step " << step;
    ASSERT_EQ(water.velocities, v) << "step " << step;
  }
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
