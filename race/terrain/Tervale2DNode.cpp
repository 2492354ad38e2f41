/*
 * Samples a cubic curve from four control points into an upper edge, derives a lower edge from it,
 * and joins both into a triangle band with texture coordinates and an optional collider.
 * calculateMesh does the whole build. The edges are kept in world coordinates, while mesh and
 * collider points are relative to the object. UpdateMesh redoes the later half from the stored
 * edges, so edits to them show without sampling the curve again.
 */
#include "race/terrain/Tervale2DNode.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"

using engine::Vector2;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(Tervale2DNode);

// The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, so heights 0, 8, 8, 0
// give 6.
Vector3 Tervale2DNode::BezierPoint(Vector3 P1, Vector3 P2, Vector3 P3, Vector3 P4, float t, float z) {
  float u = 1 - t;
  float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return {a * P1.x + b * P2.x + c * P3.x + d * P4.x, a * P1.y + b * P2.y + c * P3.y + d * P4.y, z};
}

Vector3 Tervale2DNode::getBezierCoordinates(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                                            float y4, float t) const {
  return BezierPoint({x1, y1, 0}, {x2, y2, 0}, {x3, y3, 0}, {x4, y4, 0}, t, transform().position().z);
}

Vector3 Tervale2DNode::getBezierCoordinates(Vector3 P1, Vector3 P2, Vector3 P3, Vector3 P4, float t) const {
  return getBezierCoordinates(P1.x, P1.y, P2.x, P2.y, P3.x, P3.y, P4.x, P4.y, t);
}

std::vector<Vector2> Tervale2DNode::CombineVector2Arrays(const std::vector<Vector2>& first,
                                                         const std::vector<Vector2>& second) {
  std::vector<Vector2> out;
  out.reserve(first.size() + second.size());
  out.insert(out.end(), first.begin(), first.end());
  out.insert(out.end(), second.begin(), second.end());
  return out;
}

std::vector<Vector3> Tervale2DNode::calculatePhysicVertices(Vector3 P1, Vector3 P2, Vector3 P3, Vector3 P4, int n,
                                                            float z) {
  std::vector<Vector3> out;
  if (n < 1) return out;
  out.reserve(static_cast<size_t>(n) + 2);
  out.push_back(P1);
  for (int k = 0; k <= n; ++k)
    out.push_back(BezierPoint(P1, P2, P3, P4, static_cast<float>(k) / static_cast<float>(n), z));
  return out;
}

// For a point at height 20 and h = 100, STRAIGHT gives -100 and BEZIER -80. PIPE reads a
// neighbouring point, so it needs at least two; calculatePhysicVertices returns three or more when
// n is 1 or above.
std::vector<Vector3> Tervale2DNode::LowerEdge(const std::vector<Vector3>& upper, GroundStyle style, float h, float z) {
  std::vector<Vector3> out(upper.size());
  for (size_t i = 0; i < upper.size(); ++i) {
    const Vector3& p = upper[i];
    switch (style) {
      case GroundStyle::STRAIGHT:
        out[i] = {p.x, -h, z};
        break;
      case GroundStyle::BEZIER:
        out[i] = {p.x, p.y - h, p.z};
        break;
      case GroundStyle::PIPE: {
        // Across the curve: the step to the next point turned a quarter (the last point looks back).
        Vector2 d = i + 1 < upper.size() ? (p - upper[i + 1]).xy() : (p - upper[i - 1]).xy();
        d = d.Normalized();
        // The last point's step runs the other way, so its quarter turn is reversed too. On a
        // level curve running right, both cases give (0, -1), which is straight down.
        Vector2 across = i + 1 < upper.size() ? Vector2{-d.y, d.x} : Vector2{d.y, -d.x};
        out[i] = {p.x + across.x * h, p.y + across.y * h, p.z};
        break;
      }
    }
  }
  return out;
}

void Tervale2DNode::BandMesh(const std::vector<Vector3>& upper, const std::vector<Vector3>& lower, Vector3 position,
                             std::vector<Vector3>& vertices, std::vector<int>& triangles) {
  size_t count = std::min(upper.size(), lower.size());
  vertices.resize(count * 2);
  for (size_t i = 0; i < count; ++i) {
    vertices[2 * i] = upper[i] - position;
    vertices[2 * i + 1] = lower[i] - position;
  }
  triangles.clear();
  for (int i = 0; i + 1 < static_cast<int>(count); ++i) {
    int a = 2 * i;
    // Even indices are upper points and odd ones lower. The first quad becomes triangles 0, 3, 1
    // and 0, 2, 3, both clockwise on a curve running right, so the whole band faces one way.
    for (int k : {a, a + 3, a + 1, a, a + 2, a + 3}) triangles.push_back(k);
  }
}

std::vector<Vector2> Tervale2DNode::UVs(const std::vector<Vector3>& vertices, TextureStyle style, float repeatWidth,
                                        float repeatHeight, float p1x, float p4x, Vector3 position) {
  std::vector<Vector2> uv(vertices.size());
  float span = std::fabs(p4x - p1x);
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3& v = vertices[i];
    switch (style) {
      case TextureStyle::STRETCH:
        // repeatWidth counts repeats over the segment here. With p1x = -5, p4x = 15 and
        // repeatWidth 4, a vertex at x = 0 gets 4 * 5 / 20 = 1. The span must not be 0, which
        // calculateMesh ensures by refusing such a segment.
        uv[i] = {repeatWidth * (v.x - p1x) / span, i % 2 == 0 ? 0.0f : -repeatHeight};
        break;
      case TextureStyle::CONSTANT:
        // Here repeatWidth is the world length of one repeat: world x 30 with width 8 gives 3.75.
        // Using world coordinates lets the texture run on across neighbouring segments with the
        // same settings.
        uv[i] = {(v.x + position.x) / repeatWidth, (v.y + position.y) / repeatHeight};
        break;
    }
  }
  return uv;
}

// A refusal returns before anything is changed, so geometry built earlier stays.
void Tervale2DNode::calculateMesh() {
  if (p1.x == p4.x || elementNumber < 1) {
    engine::Log::Error("Tervale2DNode on \"" + object().name() + "\": " +
                       (elementNumber < 1 ? std::string("elementNumber is below 1") : std::string("p1.x equals p4.x")) +
                       "; no ground is built");
    return;
  }
  engine::MeshFilter* filter = meshFilter.get();
  if (!filter) filter = object().GetOrAddComponent<engine::MeshFilter>();
  meshFilter = filter;
  // A clone's filter shares its original's mesh; each node builds into a mesh of its own.
  if (!mesh || filter->mesh() != mesh) {
    mesh = std::make_shared<engine::Mesh>();
    filter->SetMesh(mesh);
  }
  mesh->Clear();

  Vector3 position = transform().position();
  physicsVertices = calculatePhysicVertices(p1 + position, p2 + position, p3 + position, p4 + position, elementNumber,
                                            position.z);
  // Must follow the upper edge, from which it takes its points one for one.
  groundVertices = LowerEdge(physicsVertices, groundStyle, segmentHeight, position.z);
  UpdateMesh();
}

void Tervale2DNode::UpdateMesh() {
  if (!mesh) return;
  Vector3 position = transform().position();
  std::vector<Vector3> vertices;
  std::vector<int> triangles;
  BandMesh(physicsVertices, groundVertices, position, vertices, triangles);
  mesh->SetVertices(std::move(vertices));
  mesh->SetTriangles(std::move(triangles));
  // Reads the vertices back from the mesh, so it has to come after SetVertices; the normals it
  // recalculates need the triangles as well.
  CalculateUVs();
  if (groundCollider) makeCollider();
}

void Tervale2DNode::CalculateUVs() {
  if (!mesh) return;
  mesh->SetUV(UVs(mesh->vertices(), textureStyle, textureRepeatWidth, textureRepeatHeight, p1.x, p4.x,
                  transform().position()));
  mesh->RecalculateNormals();
  mesh->RecalculateBounds();
}

// Reuses an existing edge collider, so a rebuild after digging moves the driving surface along
// with the mesh.
void Tervale2DNode::makeCollider() {
  auto* edge = object().GetOrAddComponent<engine::EdgeCollider2D>();
  Vector3 position = transform().position();
  std::vector<Vector2> points;
  points.reserve(physicsVertices.size());
  for (const Vector3& p : physicsVertices) points.push_back((p - position).xy());
  edge->SetPoints(std::move(points));
}
