/*
 * Draws a line through a list of points as one strip of triangles. Draw turns each point into
 * pixels through WorldPoint, puts two vertices on either side of it along the corner's normal and
 * joins neighbouring pairs; bounds walks the same world points. Setters that move points call
 * BoundsChanged, so a new one that does must call it too.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteDraw.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::SetPositionCount(int count) {
  // A negative count empties the list. Growing keeps the points already set.
  positions_.resize(static_cast<size_t>(std::max(0, count)));
  BoundsChanged();
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3{};
}

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer on \"" + object().name() + "\": no point " + std::to_string(index) + " (it has " +
               std::to_string(positionCount()) + ")");
    return;
  }
  positions_[static_cast<size_t>(index)] = position;
  BoundsChanged();
}

Vector3 LineRenderer::WorldPoint(size_t i) const {
  return useWorldSpace_ ? positions_[i] : transform().TransformPoint(positions_[i]);
}

Bounds LineRenderer::bounds() const {
  if (positions_.empty()) return Bounds(transform().position(), {});
  Bounds b(WorldPoint(0), {});
  for (size_t i = 1; i < positions_.size(); ++i) b.Encapsulate(WorldPoint(i));
  float half = std::max(startWidth_, endWidth_) / 2;
  b.extents = b.extents + Vector3{half, half, 0};
  return b;
}

void LineRenderer::Draw(RenderContext& context) {
  size_t n = positions_.size();
  if (n < 2) return;
  std::vector<Vector2> points(n);
  for (size_t i = 0; i < n; ++i) points[i] = context.ToPixels(WorldPoint(i));
  // The first point is repeated at the end, so t reaches 1 there and the end width and colour meet
  // the start ones.
  if (loop_) points.push_back(points[0]);
  size_t count = points.size();
  float ppu = context.pixelsPerUnit();
  const Material& mat = material();
  std::shared_ptr<Texture> texture = mat.mainTexture();
  vertices_.resize(count * 2);
  for (size_t i = 0; i < count; ++i) {
    float t = count > 1 ? static_cast<float>(i) / (count - 1) : 0;
    float half = Mathf::LerpUnclamped(startWidth_, endWidth_, t) * ppu / 2;
    Vector2 in = i > 0 ? (points[i] - points[i - 1]).Normalized() : Vector2{};
    Vector2 out = i + 1 < count ? (points[i + 1] - points[i]).Normalized() : Vector2{};
    Vector2 dir = (in + out).Normalized();
    // At either end of the line one direction is zero and the sum is the other. The sum also
    // vanishes where the line turns straight back on itself, and the outgoing segment then
    // decides.
    if (dir == Vector2{}) dir = out == Vector2{} ? in : out;
    Vector2 normal{-dir.y, dir.x};
    // A mitred corner: the offset grows as the turn sharpens, up to twice the half width.
    Vector2 segment = out == Vector2{} ? in : out;
    // For a right-angle turn the cosine is about 0.707, so a half width of 10 pixels becomes an
    // offset of about 14.1.
    float cosine = std::fabs(Vector2::Dot(normal, Vector2{-segment.y, segment.x}));
    float length = half / std::max(cosine, 0.5f);
    Color c = Multiply(Color::Lerp(startColor_, endColor_, t), mat.color());
    vertices_[2 * i] = {points[i] + normal * length, c, BackendUv(mat, {t, 1})};
    vertices_[2 * i + 1] = {points[i] - normal * length, c, BackendUv(mat, {t, 0})};
  }
  indices_.clear();
  for (size_t i = 0; i + 1 < count; ++i) {
    int a = static_cast<int>(2 * i);
    // Point i owns vertices 2i and 2i + 1, so segment 1 is made of 2, 3, 5 and 5, 4, 2.
    for (int k : {a, a + 1, a + 3, a + 3, a + 2, a}) indices_.push_back(k);
  }
  context.backend.DrawTriangles(texture.get(), vertices_, indices_, BlendMode::Alpha);
}

}  // namespace engine
