#include "race/terrain/Tervale2DNode.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Collider2D.h"
#include "engine/render/Mesh.h"
#include "tests/support/EngineFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// A rising curve from (0, 0) to (10, 4), placed at (5, 2).
const Vector3 kP1{0, 0, 0}, kP2{3, 2, 0}, kP3{7, 4, 0}, kP4{10, 4, 0};
const Vector3 kAt{5, 2, 0};

std::vector<Vector3> Upper(int n = 10) {
  return Tervale2DNode::calculatePhysicVertices(kP1 + kAt, kP2 + kAt, kP3 + kAt, kP4 + kAt, n, kAt.z);
}

TEST(Tervale2DNodeGeometry, DefaultSegmentHasTwelveUpperPointsTwentyFourVerticesAndTwentyTwoTriangles) {
  auto upper = Upper();
  ASSERT_EQ(upper.size(), 12u);
  // The first point occurs twice; the curve ends on P4.
  EXPECT_EQ(upper[0], upper[1]);
  EXPECT_EQ(upper[11].xy(), (kP4 + kAt).xy());
  auto lower = Tervale2DNode::LowerEdge(upper, GroundStyle::BEZIER, 3, 0);
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  Tervale2DNode::BandMesh(upper, lower, kAt, vertices, triangles);
  EXPECT_EQ(vertices.size(), 24u);
  EXPECT_EQ(triangles.size(), 22u * 3);
  // Upper and lower points alternate, relative to the object.
  EXPECT_EQ(vertices[4], upper[2] - kAt);
  EXPECT_EQ(vertices[5], lower[2] - kAt);
  EXPECT_EQ(std::vector<int>(triangles.begin(), triangles.begin() + 6), (std::vector<int>{0, 3, 1, 0, 2, 3}));
}

TEST(Tervale2DNodeGeometry, CombinedArraysHoldTheFirstThenTheSecond) {
  EXPECT_EQ(Tervale2DNode::CombineVector2Arrays({{1, 2}, {3, 4}}, {{5, 6}}),
            (std::vector<Vector2>{{1, 2}, {3, 4}, {5, 6}}));
  EXPECT_EQ(Tervale2DNode::CombineVector2Arrays({}, {{5, 6}}), (std::vector<Vector2>{{5, 6}}));
  EXPECT_EQ(Tervale2DNode::CombineVector2Arrays({{1, 2}}, {}), (std::vector<Vector2>{{1, 2}}));
}

struct StyleCase {
  GroundStyle style;
  int index;
  float y;  // the lower point sits straight below its upper point, at this height
};

// One table over the ground styles, on the flat curve at height 5 from x 0 to 10 in 10 steps.
TEST(Tervale2DNodeGeometry, LowerEdgeByStyle) {
  auto upper = Tervale2DNode::calculatePhysicVertices({0, 5, 0}, {3, 5, 0}, {7, 5, 0}, {10, 5, 0}, 10, 0);
  auto slope = Tervale2DNode::calculatePhysicVertices({0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}, 3, 0);
  const float h = 2;
  const float r = h / std::sqrt(2.0f);
  for (const StyleCase& c : std::vector<StyleCase>{
           {GroundStyle::STRAIGHT, 4, -2},  // flat at -h whatever the segment's height
           {GroundStyle::BEZIER, 4, 3},
           {GroundStyle::PIPE, 0, 5},   // entries 0 and 1 coincide: no offset
           {GroundStyle::PIPE, 5, 3},   // hangs below a curve drawn left to right
           {GroundStyle::PIPE, 11, 3},  // the last looks back, turned the other way
       }) {
    auto lower = Tervale2DNode::LowerEdge(upper, c.style, h, 0);
    ASSERT_EQ(lower.size(), upper.size());
    EXPECT_NEAR(lower[c.index].x, upper[c.index].x, 1e-5f) << static_cast<int>(c.style) << " " << c.index;
    EXPECT_NEAR(lower[c.index].y, c.y, 1e-5f) << static_cast<int>(c.style) << " " << c.index;
  }
  // Across a 45-degree slope the pipe's thickness is measured square to the curve.
  auto pipe = Tervale2DNode::LowerEdge(slope, GroundStyle::PIPE, h, 0);
  EXPECT_NEAR(pipe[2].x, slope[2].x + r, 1e-5f);
  EXPECT_NEAR(pipe[2].y, slope[2].y - r, 1e-5f);
  EXPECT_NEAR(pipe.back().x, slope.back().x + r, 1e-5f);
  EXPECT_NEAR(pipe.back().y, slope.back().y - r, 1e-5f);
}

TEST(Tervale2DNodeGeometry, StretchRunsFromP1ToTheRepeatWidthAndAlternatesV) {
  auto upper = Upper();
  auto lower = Tervale2DNode::LowerEdge(upper, GroundStyle::BEZIER, 3, 0);
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  Tervale2DNode::BandMesh(upper, lower, kAt, vertices, triangles);
  auto uv = Tervale2DNode::UVs(vertices, TextureStyle::STRETCH, 4, 0.5f, kP1.x, kP4.x, kAt);
  ASSERT_EQ(uv.size(), vertices.size());
  EXPECT_FLOAT_EQ(uv[0].x, 0);
  EXPECT_FLOAT_EQ(uv[22].x, 4);
  EXPECT_FLOAT_EQ(uv[12].x, 4 * vertices[12].x / 10);
  for (size_t i = 0; i < uv.size(); ++i) EXPECT_FLOAT_EQ(uv[i].y, i % 2 == 0 ? 0.0f : -0.5f) << i;
}

TEST(Tervale2DNodeGeometry, ConstantCoordinatesAreAnchoredToTheWorld) {
  // Two segments meeting at world (15, 6): each one's end and the other's start agree there.
  auto left = Tervale2DNode::UVs({Vector3{10, 4, 0}}, TextureStyle::CONSTANT, 8, 4, 0, 10, {5, 2, 0});
  auto right = Tervale2DNode::UVs({Vector3{0, 0, 0}}, TextureStyle::CONSTANT, 8, 4, 0, 10, {15, 6, 0});
  EXPECT_FLOAT_EQ(left[0].x, right[0].x);
  EXPECT_FLOAT_EQ(left[0].y, right[0].y);
  EXPECT_FLOAT_EQ(left[0].x, 15.0f / 8);
  EXPECT_FLOAT_EQ(left[0].y, 6.0f / 4);
}

class Tervale2DNodeTest : public testing_support::EngineTest {
 protected:
  /// A node made as a scene makes it: field values set before it is created.
  Tervale2DNode& Make(const char* name, void (*set)(Tervale2DNode&)) {
    engine::SceneObject& o = world().CreateObject(name);
    o.SetActive(false);
    auto* node = o.AddComponent<Tervale2DNode>();
    node->p1 = kP1;
    node->p2 = kP2;
    node->p3 = kP3;
    node->p4 = kP4;
    o.transform().SetPosition(kAt);
    if (set) set(*node);
    o.SetActive(true);
    return *node;
  }
};

// Both forms give the cubic blend of the points' x and y at the object's own depth, whatever the
// points' z.
TEST_F(Tervale2DNodeTest, BezierPointIsTheCubicBlendAtTheObjectsDepth) {
  Tervale2DNode& node = Make("Tervale2DSegment", nullptr);
  node.transform().SetPosition({5, 2, 7});
  const Vector3 far{0, 0, -30};
  const Vector3 byPoints = node.getBezierCoordinates(kP1 + far, kP2, kP3 + far, kP4, 0.5f);
  const Vector3 byNumbers = node.getBezierCoordinates(kP1.x, kP1.y, kP2.x, kP2.y, kP3.x, kP3.y, kP4.x, kP4.y, 0.5f);
  for (const Vector3& mid : {byPoints, byNumbers}) {
    EXPECT_FLOAT_EQ(mid.x, 0.125f * 0 + 0.375f * 3 + 0.375f * 7 + 0.125f * 10);
    EXPECT_FLOAT_EQ(mid.y, 0.375f * 2 + 0.375f * 4 + 0.125f * 4);
    EXPECT_EQ(mid.z, 7);
  }
  EXPECT_EQ(node.getBezierCoordinates(kP1, kP2, kP3, kP4, 0), (Vector3{0, 0, 7}));
  EXPECT_EQ(node.getBezierCoordinates(kP1, kP2, kP3, kP4, 1), (Vector3{10, 4, 7}));
}

TEST_F(Tervale2DNodeTest, BuildsMeshAndAColliderAlongTheUpperEdge) {
  Tervale2DNode& node = Make("Tervale2DSegment", nullptr);
  ASSERT_NE(node.mesh, nullptr);
  EXPECT_EQ(node.object().GetComponent<engine::MeshFilter>()->mesh(), node.mesh);
  EXPECT_EQ(node.mesh->vertexCount(), 24);
  EXPECT_EQ(node.mesh->triangles().size(), 66u);
  EXPECT_EQ(node.mesh->uv().size(), 24u);
  auto* edge = node.object().GetComponent<engine::EdgeCollider2D>();
  ASSERT_NE(edge, nullptr);
  ASSERT_EQ(edge->points().size(), 12u);
  EXPECT_EQ(edge->points()[11], (kP4 - kP1).xy());
}

TEST_F(Tervale2DNodeTest, NoColliderWhenGroundColliderIsOff) {
  Tervale2DNode& node = Make("Tervale2DDeko", [](Tervale2DNode& n) { n.groundCollider = false; });
  EXPECT_EQ(node.mesh->vertexCount(), 24);
  EXPECT_EQ(node.object().GetComponent<engine::EdgeCollider2D>(), nullptr);
}

TEST_F(Tervale2DNodeTest, RefusesASegmentWithoutWidthOrSteps) {
  Tervale2DNode& flat = Make("Flat", [](Tervale2DNode& n) { n.p4 = {0, 4, 0}; });
  Tervale2DNode& none = Make("NoSteps", [](Tervale2DNode& n) { n.elementNumber = 0; });
  for (Tervale2DNode* node : {&flat, &none}) {
    EXPECT_TRUE(node->physicsVertices.empty());
    EXPECT_EQ(node->object().GetComponent<engine::EdgeCollider2D>(), nullptr);
  }
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "\"Flat\": p1.x equals p4.x"));
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "\"NoSteps\": elementNumber is below 1"));
}

TEST_F(Tervale2DNodeTest, UpdateMeshFollowsMovedUpperPoints) {
  Tervale2DNode& node = Make("Tervale2DSegment", nullptr);
  node.physicsVertices[5].y -= 1;
  node.UpdateMesh();
  EXPECT_FLOAT_EQ(node.mesh->vertices()[10].y, node.physicsVertices[5].y - kAt.y);
  EXPECT_FLOAT_EQ(node.object().GetComponent<engine::EdgeCollider2D>()->points()[5].y,
                  node.physicsVertices[5].y - kAt.y);
}

}  // namespace
