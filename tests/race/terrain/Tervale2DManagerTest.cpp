/*
 * Exercises the terrain manager on flat segments: the horizontal extent it reports, the culling of
 * segments outside the camera's view, and the digging of circular holes. The segments are created
 * first, since the manager works on nodes gathered from the world. The digging test gathers them
 * explicitly, and after culling a new scan passes over those switched off.
 */
#include "race/terrain/Tervale2DManager.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "tests/support/EngineFixture.h"

namespace {

class Tervale2DManagerTest : public testing_support::EngineTest {
 protected:
  /// A flat segment from world x `left` to `right`, its object at `left`.
  Tervale2DNode& Segment(float left, float right, float height = 2, const char* name = "Tervale2DSegment") {
    engine::SceneObject& o = world().CreateObject(name);
    // The object stays off while the fields are set, so that the node builds from its final
    // points.
    o.SetActive(false);
    o.transform().SetPosition({left, height, 0});
    auto* node = o.AddComponent<Tervale2DNode>();
    float w = right - left;
    // With p1 at the origin, control points at thirds of the width make x advance evenly along the
    // curve, so 10 steps over a width of 20 put the points 2 apart.
    node->p2 = {w / 3, 0, 0};
    node->p3 = {2 * w / 3, 0, 0};
    node->p4 = {w, 0, 0};
    node->destrucible = true;
    o.SetActive(true);
    return *node;
  }
};

TEST_F(Tervale2DManagerTest, ExtentSpansSideBySideSegmentsAndIgnoresDecorations) {
  Segment(10, 25);
  Segment(-5, 10);
  Segment(25, 60);
  Segment(-100, 200, 2, "Tervale2DDeko");
  Tervale2DManager& terrain = Tervale2DManager::Instance();
  EXPECT_EQ(terrain.getMinX(), -5);
  EXPECT_EQ(terrain.getMaxX(), 60);
  EXPECT_EQ(terrain.tervale2DNodes.size(), 3u);
  EXPECT_EQ(terrain.tervale2DDeko.size(), 1u);
}

TEST_F(Tervale2DManagerTest, NoSegmentGivesAnExtentOfZero) {
  Tervale2DManager& terrain = Tervale2DManager::Instance();
  EXPECT_EQ(terrain.getMinX(), 0);
  EXPECT_EQ(terrain.getMaxX(), 0);
}

TEST_F(Tervale2DManagerTest, CullingKeepsWhatOverlapsTheViewAndTheRescanSeesOnlyThat) {
  Tervale2DNode& right = Segment(10, 25);
  Tervale2DNode& near = Segment(-5, 3);
  engine::SceneObject& cam = world().CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  auto* camera = cam.AddComponent<engine::Camera>();
  camera->SetOrthographicSize(5);
  camera->SetAspect(2);  // half width 10
  Tervale2DManager& terrain = Tervale2DManager::Instance();
  terrain.InitCulling();
  terrain.CullSegments();
  EXPECT_FALSE(right.object().activeSelf());  // 10 is not below 10
  EXPECT_TRUE(near.object().activeSelf());
  EXPECT_TRUE(log().Contains("sjdkd INIT"));
  EXPECT_EQ(terrain.getMinX(), -5);
  EXPECT_EQ(terrain.getMaxX(), 3);
}

TEST_F(Tervale2DManagerTest, CircleDestructionDigsDownToHeightZero) {
  Tervale2DNode& segment = Segment(0, 20);
  Tervale2DNode& kept = Segment(20, 40);
  kept.destrucible = false;
  Tervale2DManager& terrain = Tervale2DManager::Instance();
  terrain.getAllHill2DNodes();
  // Upper points lie every 2 units at height 2 (point i + 1 at x = 2i).
  auto& p = segment.physicsVertices;
  // The cut shrinks evenly with distance, as (radius - distance) × strength: (5 - 0) × 0.2 = 1 at
  // the centre, (5 - 4) × 0.2 = 0.2 at 4 units.
  terrain.DestructSegmentCircle(10, 2, 5, 0.2f);
  EXPECT_FLOAT_EQ(p[6].y, 1.0f);   // the centre: the deepest cut, radius × strength
  EXPECT_FLOAT_EQ(p[4].y, 1.8f);   // 4 units away
  EXPECT_FLOAT_EQ(p[9].y, 2.0f);   // x 16: outside
  terrain.DestructSegmentCircle(10, 1, 5, 0.5f);
  EXPECT_FLOAT_EQ(p[6].y, 0.0f);   // 1.0 - 2.5 would go below the floor
  // Upper and lower vertices alternate, so upper point 6 is vertex 12, stored relative to the
  // object's height of 2.
  EXPECT_FLOAT_EQ(segment.mesh->vertices()[12].y, 0.0f - 2.0f);  // the mesh follows
  // This circle spans x 16 to 26 and so covers the start of the second segment, which must hold
  // because its destrucible is false.
  terrain.DestructSegmentCircle(21, 2, 5, 1);
  for (const auto& q : kept.physicsVertices) EXPECT_FLOAT_EQ(q.y, 2.0f);
}

}  // namespace
