/*
 * Keeps a stack of nested clip rectangles, passing each change on through ApplyClip, and draws a
 * batch of spots as single quads unless a backend overrides that.
 */
#include "engine/render/RenderBackend.h"

#include <algorithm>

namespace engine {

void RenderBackend::PushClip(const Rect& pixels) {
  Rect outer = clip();
  float x0 = std::max(outer.x, pixels.x), y0 = std::max(outer.y, pixels.y);
  float x1 = std::min(outer.xMax(), pixels.xMax()), y1 = std::min(outer.yMax(), pixels.yMax());
  // Without overlap the size is zero, not negative: x 0..100 against 150..200 gives x0 150, x1
  // 100, width 0.
  clips_.push_back({x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)});
  ApplyClip(clips_.back());
}

void RenderBackend::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  // Each entry was cut to its outer one when pushed, so the new top needs no recomputing.
  ApplyClip(clips_.empty() ? std::nullopt : std::optional<Rect>(clips_.back()));
}

Rect RenderBackend::clip() const {
  if (!clips_.empty()) return clips_.back();
  return {0, 0, static_cast<float>(width()), static_cast<float>(height())};
}

void RenderBackend::DrawQuads(const Texture* texture, const Rect& source, std::span<const QuadSpot> spots,
                              BlendMode blend) {
  QuadDraw quad;
  quad.texture = texture;
  quad.source = source;
  quad.blend = blend;
  for (const QuadSpot& spot : spots) {
    quad.destination = spot.destination;
    quad.color = spot.color;
    DrawQuad(quad);
  }
}

void RenderBackend::ResetClip() {
  clips_.clear();
  ApplyClip(std::nullopt);
}

}  // namespace engine
