#include "race/terrain/ShadowPool.h"

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/EngineFixture.h"

using engine::Vector2;

namespace {

struct PlaceCase {
  Vector2 owner, left, right;
  float y, angle, alpha;
};

TEST(ShadowPlacement, LiesUnderTheOwnerAlongTheSlopeAndFadesWithHeight) {
  for (const PlaceCase& c : std::vector<PlaceCase>{
           {{0, 0}, {-1, 0}, {1, 0}, 0, 0, 0.6f},        // flat ground at height 0
           {{0, 3}, {-1, 0}, {1, 0}, 0, 0, 0.4f},        // 3 above
           {{0, 9}, {-1, 0}, {1, 0}, 0, 0, 0},           // 9 above: gone
           {{0, 30}, {-1, 0}, {1, 0}, 0, 0, 0},          // higher still: no negative alpha
           {{0, 1}, {-1, -1}, {1, 1}, 0, 45, 0.6f - 1.0f / 15},    // rising to the right
           {{2, 1}, {1, 1}, {3, -1}, 0, 315, 0.6f - 1.0f / 15},    // falling to the right
       }) {
    ShadowPool::Placement p = ShadowPool::Place(c.owner, c.left, c.right);
    EXPECT_NEAR(p.y, c.y, 1e-4f) << c.owner.x << "," << c.owner.y;
    EXPECT_NEAR(p.angle, c.angle, 1e-3f) << c.owner.x << "," << c.owner.y;
    EXPECT_NEAR(p.alpha, c.alpha, 1e-5f) << c.owner.x << "," << c.owner.y;
  }
}

class ShadowPoolTest : public testing_support::EngineTest {
 protected:
  ShadowPoolTest() {
    world().time().fixedDeltaTime = kFrame;
    world().AddSystem<engine::RenderSystem>(nullptr);  // shadows are laid where they can be seen
    engine::SceneObject& ground = world().CreateObject("Ground");
    ground.SetLayer(engine::Layers::NameToLayer("Ground"));
    ground.AddComponent<engine::EdgeCollider2D>()->SetPoints({{-500, 0}, {500, 0}});
    RunFrames(1);
  }

  engine::SceneObject& Owner(float x, float y, float size = 1) {
    engine::SceneObject& o = world().CreateObject("Owner");
    o.transform().SetPosition({x, y, 0});
    ShadowPool::Add(o.transform(), size);
    return o;
  }

  static engine::Transform* ShadowOf(engine::SceneObject& o) { return o.GetComponent<Shadow>()->shadow.get(); }
};

TEST_F(ShadowPoolTest, AnOwnerGetsItsShadowAStepLaterAndItLiesOnTheGround) {
  ShadowPool::StartShadows();
  engine::SceneObject& car = Owner(3, 3);
  EXPECT_EQ(ShadowOf(car), nullptr);
  RunFrames(2);
  engine::Transform* shadow = ShadowOf(car);
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->object().activeSelf());
  EXPECT_NEAR(shadow->position().x, 3, 1e-4f);
  EXPECT_NEAR(shadow->position().y, 0, 1e-4f);
  auto* sprite = shadow->object().GetComponent<engine::CollectionSprite>();
  EXPECT_NEAR(sprite->color().a, 0.4f, 1e-4f);
  // With no ground within reach the shadow turns clear but stays paired.
  car.transform().SetPosition({3, 40, 0});
  RunFrames(1);
  EXPECT_EQ(sprite->color().a, 0);
  EXPECT_EQ(ShadowOf(car), shadow);
}

TEST_F(ShadowPoolTest, WithoutARenderPassShadowsArePairedButNotLaidUntilOneComes) {
  ResetWorld();
  world().time().fixedDeltaTime = kFrame;
  engine::SceneObject& ground = world().CreateObject("Ground");
  ground.SetLayer(engine::Layers::NameToLayer("Ground"));
  ground.AddComponent<engine::EdgeCollider2D>()->SetPoints({{-500, 0}, {500, 0}});
  ShadowPool::StartShadows();
  engine::SceneObject& car = Owner(3, 3);
  engine::SceneObject& gone = Owner(6, 3);
  RunFrames(2);
  engine::Transform* shadow = ShadowOf(car);
  ASSERT_NE(shadow, nullptr);
  EXPECT_FALSE(shadow->object().activeSelf());
  gone.SetActive(false);
  RunFrames(1);
  EXPECT_EQ(ShadowPool::instance().shadowStack.size(), ShadowPool::kShadows - 1u) << "given back as ever";
  // The first frame with a render pass lays it as a frame always does.
  world().AddSystem<engine::RenderSystem>(nullptr);
  RunFrames(1);
  EXPECT_TRUE(shadow->object().activeSelf());
  EXPECT_NEAR(shadow->position().x, 3, 1e-4f);
  EXPECT_NEAR(shadow->position().y, 0, 1e-4f);
  EXPECT_NEAR(shadow->object().GetComponent<engine::CollectionSprite>()->color().a, 0.4f, 1e-4f);
}

/// Asks the world to quit in its late frame, after the shadows' turn in the frame.
class QuitLate final : public engine::Component {
 public:
  void OnLateFrame() override { world().Quit(); }
};

// A headless run draws only the frames asked for: the frames between lay only the shadows not yet
// shown (one shows the first time it finds ground, as when every frame draws); those shown are
// laid in the frames that draw, also in one that comes to draw when the quit is asked late in it.
TEST_F(ShadowPoolTest, FramesThatDrawNothingLayOnlyTheShadowsNotYetShown) {
  auto& render = *world().GetSystem<engine::RenderSystem>();
  render.SetDrawing(engine::RenderSystem::Drawing::WhenAsked);
  ShadowPool::StartShadows();
  engine::SceneObject& car = Owner(3, 3);
  RunFrames(2);
  engine::Transform* shadow = ShadowOf(car);
  ASSERT_NE(shadow, nullptr);
  EXPECT_TRUE(shadow->object().activeSelf());
  EXPECT_NEAR(shadow->position().x, 3, 1e-4f);

  car.transform().SetPosition({10, 3, 0});
  RunFrames(1);
  EXPECT_FALSE(render.drawing());
  EXPECT_NEAR(shadow->position().x, 3, 1e-4f) << "where the last frame that laid it left it";
  render.AskForFrame();
  RunFrames(1);
  EXPECT_TRUE(render.drawing());
  EXPECT_NEAR(shadow->position().x, 10, 1e-4f);
  EXPECT_NEAR(shadow->position().y, 0, 1e-4f);

  car.transform().SetPosition({20, 1.5f, 0});
  world().CreateObject("Quit").AddComponent<QuitLate>();
  RunFrames(1);
  EXPECT_TRUE(render.drawing());
  EXPECT_NEAR(shadow->position().x, 20, 1e-4f);
  EXPECT_NEAR(shadow->object().GetComponent<engine::CollectionSprite>()->color().a, 0.5f, 1e-4f);
}

// The stock is the pool's own: a hundred copies of "Shadow" under "_Shadow", all off and all free,
// and GetShadow hands out the next free one as any pool does.
TEST_F(ShadowPoolTest, TheStockIsAPoolOfAHundredShadowsAllOff) {
  ShadowPool& pool = ShadowPool::instance();
  PoolBase& base = pool;
  EXPECT_EQ(base.poolObject.get(), &pool.object());
  const PoolBase::ObjectList* copies = base.allObjectsWithName("Shadow");
  ASSERT_NE(copies, nullptr);
  ASSERT_EQ(copies->size(), 100u);
  ASSERT_EQ(pool.shadowStack.size(), 100u);
  for (size_t i = 0; i < copies->size(); ++i) {
    engine::SceneObject* copy = (*copies)[i].get();
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->activeSelf()) << i;
    EXPECT_EQ(copy->transform().parent()->object().name(), "_Shadow");
    EXPECT_EQ(copy->transform().parent()->parent(), &pool.transform());
    EXPECT_EQ(pool.shadowStack[i].shadow.get(), &copy->transform()) << "each copy once, in order";
    EXPECT_NE(pool.shadowStack[i].sprite.get(), nullptr);
  }
  engine::Transform* next = pool.GetShadow();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next, &(*copies)[0]->transform());
  EXPECT_FALSE(log().Contains(engine::LogLevel::Error, ""));
}

TEST_F(ShadowPoolTest, StockOfAHundredThe101stOwnerGoesWithoutEvenAfterOthersLeave) {
  ShadowPool::StartShadows();
  std::vector<engine::SceneObject*> owners;
  for (int i = 0; i < 101; ++i) owners.push_back(&Owner(static_cast<float>(i), 1));
  RunFrames(2);
  int with = 0;
  for (int i = 0; i < 100; ++i) with += ShadowOf(*owners[i]) != nullptr;
  EXPECT_EQ(with, 100);
  EXPECT_EQ(ShadowOf(*owners[100]), nullptr);
  owners[0]->SetActive(false);
  RunFrames(2);
  EXPECT_EQ(ShadowPool::instance().shadowStack.size(), 1u);
  EXPECT_EQ(ShadowOf(*owners[100]), nullptr);  // it asked only once
  // Switched on again, an owner takes a fresh shadow from the stock.
  owners[0]->SetActive(true);
  EXPECT_NE(ShadowOf(*owners[0]), nullptr);
  EXPECT_TRUE(ShadowPool::instance().shadowStack.empty());
}

TEST_F(ShadowPoolTest, ThinningDropsSmallOwnersAndThoseHighOverTheGround) {
  engine::SceneObject& small = Owner(0, 1, 0.05f);
  engine::SceneObject& kept = Owner(5, 1, 0.06f);
  engine::SceneObject& high = Owner(10, 12);
  ShadowPool::DisableHighObjects(10);
  ShadowPool::DisableSizeLess(0.05f);
  RunFrames(1);
  EXPECT_EQ(small.GetComponent<Shadow>(), nullptr);
  EXPECT_EQ(high.GetComponent<Shadow>(), nullptr);
  EXPECT_NE(kept.GetComponent<Shadow>(), nullptr);
  EXPECT_EQ(ShadowPool::instance().allObjects.size(), 1u);
}

}  // namespace
