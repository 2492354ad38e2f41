/*
 * Keeps a renderer's rectangle bounds between calls and tells the render pass listing it about
 * changes. RectOrPosition asks BoundsRect for a rectangle and hands it to RectBounds, which reuses
 * its last result while pose and corners match. While pass_ is null, nothing is told.
 */
#include "engine/render/Renderer.h"

#include <bit>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDraw.h"

namespace engine {
namespace {

// To the bit, so that the bounds kept are exactly those the rectangle gives (-0 and 0 apart).
bool Same(Vector2 a, Vector2 b) {
  // A NaN corner matches itself this way; with == it would force the bounds to be worked out on
  // every call.
  return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
         std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y);
}

}  // namespace

Bounds Renderer::RectBounds(Vector2 lo, Vector2 hi) const {
  const Transform& t = transform();
  KeptBounds& k = rectBounds_;
  const uint64_t pose = t.poseVersion();  // summed along the parent chain: read it once
  if (!k.kept || k.pose != pose || !Same(k.lo, lo) || !Same(k.hi, hi)) {
    k = {true, pose, lo, hi, LocalRectBounds(t, lo, hi)};
  }
  return k.bounds;
}

Renderer::~Renderer() {
  // The pass lists this renderer by plain pointer too, so it must hear before the memory goes.
  if (pass_) pass_->Freed(*this);
}

bool Renderer::BoundsRect(Vector2&, Vector2&) const { return false; }

Bounds Renderer::RectOrPosition() const {
  Vector2 lo, hi;
  return BoundsRect(lo, hi) ? RectBounds(lo, hi) : Bounds(transform().position(), {});
}

void Renderer::PrefetchWhenListed(bool shown) {
  if (shown) return;
  // Stays in scope until the function returns, so it covers the Prefetch call.
  Sprite::PrefetchesCanWait later;
  Prefetch();
}

void Renderer::PrefetchShown(const SceneObject& root) {
  const World* world = World::CurrentOrNull();
  const RenderSystem* render = world ? world->GetSystem<RenderSystem>() : nullptr;
  if (!render || !render->drawsEveryFrame()) return;
  for (Renderer* renderer : root.GetComponentsInChildren<Renderer>())
    if (renderer->enabled()) renderer->Prefetch();
}

void Renderer::BoundsChanged() {
  if (pass_) pass_->ForgetBounds(*this);
}

}  // namespace engine
