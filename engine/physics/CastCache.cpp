#include "engine/physics/CastCache.h"

#include <algorithm>
#include <bit>

#include "engine/core/SceneObject.h"
#include "engine/physics/Box2DGlue.h"
#include "engine/physics/RayCast.h"

namespace engine {
namespace {

// Past this many remembered casts, those not asked for in the last step go.
constexpr size_t kKeptCasts = 2048;

b2AABB SegmentBox(b2Vec2 a, b2Vec2 b) { return {b2Min(a, b), b2Max(a, b)}; }

}  // namespace

size_t CastCache::KeyHash::operator()(const Key& k) const {
  size_t h = k.mask * 0x9E3779B97F4A7C15ull + k.triggers;
  for (float f : {k.fromX, k.fromY, k.toX, k.toY, k.minDepth, k.maxDepth})
    h = (h ^ std::bit_cast<uint32_t>(f)) * 0x100000001B3ull;
  return h;
}

RaycastHit2D CastCache::Cast(b2World& world, Vector2 from, Vector2 to, uint32_t layerMask, float minDepth,
                             float maxDepth, bool hitTriggers) {
  const Key key{from.x, from.y, to.x, to.y, minDepth, maxDepth, layerMask, hitTriggers};
  if (auto it = entries_.find(key); it != entries_.end()) {
    if (!MovingWithin(world, it->second.reach)) {
      it->second.used = step_;
      return it->second.hit;
    }
    entries_.erase(it);
  }
  bool metMoving = false;
  RaycastHit2D hit = CastRay(world, from, to, layerMask, minDepth, maxDepth, hitTriggers, &metMoving);
  if (!metMoving && !staticPending_) {
    const b2Vec2 end = hit ? ToB2(hit.point) : ToB2(to);
    entries_[key] = {hit, SegmentBox(ToB2(from), end), step_};
  }
  return hit;
}

bool CastCache::MovingWithin(b2World& world, const b2AABB& box) {
  if (!boxesValid_) {
    boxesValid_ = true;
    boxes_.clear();
    widest_ = 0;
    for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
      if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
          // The box the fixture's proxy was last fitted to holds the shape where it now is.
          const b2AABB& a = f->GetAABB(i);
          boxes_.push_back(a);
          widest_ = std::max(widest_, a.upperBound.x - a.lowerBound.x);
        }
    }
    std::sort(boxes_.begin(), boxes_.end(),
              [](const b2AABB& x, const b2AABB& y) { return x.lowerBound.x < y.lowerBound.x; });
  }
  auto first = std::lower_bound(boxes_.begin(), boxes_.end(), box.lowerBound.x - widest_,
                                [](const b2AABB& a, float x) { return a.lowerBound.x < x; });
  for (auto it = first; it != boxes_.end() && it->lowerBound.x <= box.upperBound.x; ++it)
    if (b2TestOverlap(*it, box)) return true;
  return false;
}

void CastCache::ForgetNear(const b2Fixture& fixture) {
  if (entries_.empty()) return;
  std::vector<b2AABB> boxes;
  for (int32 i = 0; i < fixture.GetShape()->GetChildCount(); ++i) boxes.push_back(fixture.GetAABB(i));
  std::erase_if(entries_, [&](const auto& e) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const b2AABB& b) { return b2TestOverlap(b, e.second.reach); });
  });
}

void CastCache::AfterStep() {
  boxesValid_ = false;
  if (entries_.size() > kKeptCasts) std::erase_if(entries_, [&](const auto& e) { return e.second.used < step_; });
  ++step_;
}

}  // namespace engine
