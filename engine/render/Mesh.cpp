/*
 * Keeps mesh geometry with its bounds and draws it from the filter on the same object. Changes of
 * vertices or bounds raise one counter shared by all meshes, while each mesh counts its own
 * version as well. Vertices go in before the triangles that name them, because indices are checked
 * against the vertices held at that moment.
 */
#include "engine/render/Mesh.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteDraw.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshFilter);
ENGINE_REGISTER_COMPONENT(MeshRenderer);

namespace {
// Relaxed order keeps the count exact but publishes nothing else: a thread that reads a new value
// is not thereby sure to see the geometry behind it.
std::atomic<uint64_t> theMeshChanges{0};
}  // namespace

uint64_t Mesh::changes() { return theMeshChanges.load(std::memory_order_relaxed); }

void Mesh::CountChange() { theMeshChanges.fetch_add(1, std::memory_order_relaxed); }

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  RecalculateBounds();
  ++version_;
}

void Mesh::SetVertices(std::initializer_list<Vector3> vertices) {
  vertices_.assign(vertices);
  RecalculateBounds();
  ++version_;
}

// A refused list leaves the old triangles and version in place. With three vertices, indices 0 to
// 2 pass and 3 is refused.
void Mesh::SetTriangles(std::vector<int> triangles) {
  if (triangles.size() % 3 != 0) {
    Log::Error("Mesh \"" + name + "\": " + std::to_string(triangles.size()) + " triangle indices are not a multiple of 3");
    return;
  }
  for (int index : triangles)
    if (index < 0 || index >= vertexCount()) {
      Log::Error("Mesh \"" + name + "\": triangle index " + std::to_string(index) + " names no vertex (the mesh has " +
                 std::to_string(vertexCount()) + ")");
      return;
    }
  triangles_ = std::move(triangles);
  ++version_;
}

void Mesh::RecalculateBounds() {
  CountChange();
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // The box starts at the first vertex, since one started at the origin would stretch a distant
  // mesh's bounds to reach it.
  bounds_ = Bounds(vertices_[0], {});
  for (const Vector3& v : vertices_) bounds_.Encapsulate(v);
}

void Mesh::RecalculateNormals() { normals_.assign(vertices_.size(), Vector3{0, 0, -1}); }

void Mesh::Clear() {
  vertices_.clear();
  triangles_.clear();
  uv_.clear();
  colors_.clear();
  normals_.clear();
  bounds_ = {};
  ++version_;
  CountChange();
}

void MeshFilter::OnCreate() {
  // A mesh read from content has its bounds worked out once it is all there.
  // Triangles naming missing vertices are refused here as when code sets them.
  if (!mesh_.mesh) return;
  std::vector<int> triangles = mesh_.mesh->triangles();
  // Emptied first, so that a refused list leaves the mesh with no triangles instead of the
  // unchecked ones it was read with.
  mesh_.mesh->SetTriangles({});
  mesh_.mesh->SetTriangles(std::move(triangles));
  mesh_.mesh->RecalculateBounds();
}

const Mesh* MeshRenderer::FindMesh() const {
  auto* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh().get() : nullptr;
}

bool MeshRenderer::BoundsRect(Vector2& lo, Vector2& hi) const {
  const Mesh* mesh = FindMesh();
  if (!mesh || mesh->vertices().empty()) return false;
  lo = mesh->bounds().min().xy();
  hi = mesh->bounds().max().xy();
  return true;
}

void MeshRenderer::Draw(RenderContext& context) {
  const Mesh* mesh = FindMesh();
  if (!mesh || mesh->triangles().empty()) return;
  const Material& mat = material();
  std::shared_ptr<Texture> texture = mat.mainTexture();
  // A texture that is named but not found shows as the placeholder; a material that names none
  // draws plain colours.
  if (!texture && !mat.textureName().empty()) texture = Sprites::PlaceholderTexture();
  Color gradient[4];
  bool hasGradient = mat.Gradient(gradient[0], gradient[1], gradient[2], gradient[3]);
  const Bounds& local = mesh->bounds();
  Vector3 lo = local.min(), size = local.size();
  Affine2 m = LocalToPixels(transform(), context);
  const auto& vs = mesh->vertices();
  const auto& uvs = mesh->uv();
  const auto& colors = mesh->colors();
  // A list whose length differs from the vertex count is ignored as a whole, which keeps the loop
  // from reading past its end.
  bool hasUv = uvs.size() == vs.size(), hasColors = colors.size() == vs.size();
  vertices_.resize(vs.size());
  for (size_t i = 0; i < vs.size(); ++i) {
    RenderVertex& v = vertices_[i];
    v.position = m.Apply(vs[i].xy());
    v.uv = hasUv ? BackendUv(mat, uvs[i]) : Vector2{0, 0};
    Color c = hasColors ? Multiply(colors[i], mat.color()) : mat.color();
    if (hasGradient) {
      // The place within the bounds, from 0 to 1 rightwards and upwards: x = 2 in bounds from 1 to
      // 5 gives 0.25. A side of no length gives 0 instead of a division by zero.
      float fx = size.x > 0 ? (vs[i].x - lo.x) / size.x : 0, fy = size.y > 0 ? (vs[i].y - lo.y) / size.y : 0;
      c = Multiply(c, GradientAt(gradient, fx, fy));
    }
    v.color = c;
  }
  context.backend.DrawTriangles(texture.get(), vertices_, mesh->triangles(), BlendMode::Alpha);
}

}  // namespace engine
