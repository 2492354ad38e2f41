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
// Two hits nearer to each other than this (a share of the nearer's fraction) may come out either
// way in the broad phase, whose tree decides which it meets last.
constexpr float kTie = 1e-5f;

b2AABB SegmentBox(b2Vec2 a, b2Vec2 b) { return {b2Min(a, b), b2Max(a, b)}; }

}  // namespace

size_t CastCache::Hash(const Key& k) {
  size_t h = k.mask * 0x9E3779B97F4A7C15ull + k.triggers;
  for (float f : {k.fromX, k.fromY, k.toX, k.toY, k.minDepth, k.maxDepth})
    h = (h ^ std::bit_cast<uint32_t>(f)) * 0x100000001B3ull;
  h ^= h >> 29;
  return h == Table::kFree ? 1 : h;  // the free slots' mark is no hash
}

RaycastHit2D CastCache::Cast(b2World& world, Vector2 from, Vector2 to, uint32_t layerMask, float minDepth,
                             float maxDepth, bool hitTriggers) {
  if (!forget_.empty()) Forget();
  const Key key{from.x, from.y, to.x, to.y, minDepth, maxDepth, layerMask, hitTriggers};
  const size_t hash = Hash(key);
  const RayQuery query(from, to, layerMask, minDepth, maxDepth, hitTriggers);
  if (const size_t slot = entries_.Find(key, hash); slot != Table::kNone) {
    Reach& reach = entries_.reach(slot);
    if (!MovingMet(world, reach.box, query)) {
      reach.used = step_;
      return entries_.hit(slot);
    }
    entries_.EraseAt(slot);
  }
  bool metMoving = false;
  RaycastHit2D hit;
  if (query.valid() && !NearestWithout(world, query, hit, metMoving))
    hit = CastRay(world, from, to, layerMask, minDepth, maxDepth, hitTriggers, &metMoving);
  if (!metMoving && !staticPending_) {
    const b2Vec2 end = hit ? ToB2(hit.point) : ToB2(to);
    entries_.Put(key, hash, hit, {SegmentBox(ToB2(from), end), step_});
  }
  return hit;
}

size_t CastCache::Table::Find(const Key& key, size_t hash) const {
  if (count_ == 0) return kNone;
  const size_t mask = slots_.size() - 1;
  for (size_t i = Home(hash);; i = (i + 1) & mask) {
    if (hashes_[i] == kFree) return kNone;
    if (hashes_[i] == hash && slots_[i].key == key) return i;
  }
}

void CastCache::Table::Put(const Key& key, size_t hash, const RaycastHit2D& hit, const Reach& reach) {
  if (const size_t slot = Find(key, hash); slot != kNone) {
    slots_[slot].hit = hit;
    reaches_[slot] = reach;
    return;
  }
  if (2 * (count_ + 1) > slots_.size()) Grow();
  const size_t mask = slots_.size() - 1;
  size_t i = Home(hash);
  while (hashes_[i] != kFree) i = (i + 1) & mask;
  hashes_[i] = hash;
  slots_[i] = {key, hit};
  reaches_[i] = reach;
  ++count_;
}

void CastCache::Table::Free(size_t slot) {
  hashes_[slot] = kFree;
  reaches_[slot] = {{{INFINITY, INFINITY}, {-INFINITY, -INFINITY}}, ~uint64_t{0}};
}

void CastCache::Table::EraseAt(size_t i) {
  // The slots after it in its run move back into the gap where their probe starts allow it, so
  // that every key stays reachable from its home slot without markers.
  const size_t mask = slots_.size() - 1;
  Free(i);
  --count_;
  for (size_t j = (i + 1) & mask; hashes_[j] != kFree; j = (j + 1) & mask) {
    const size_t home = Home(hashes_[j]);
    const bool movable = i <= j ? (home <= i || home > j) : (home <= i && home > j);
    if (!movable) continue;
    hashes_[i] = hashes_[j];
    slots_[i] = slots_[j];
    reaches_[i] = reaches_[j];
    Free(j);
    i = j;
  }
}

template <class Drop>
void CastCache::Table::EraseIf(Drop&& drop) {
  // A slot that takes a cast from further on is looked at again; a cast moved back to a slot
  // already passed was looked at before. Free slots meet no test.
  for (size_t i = 0; i < reaches_.size() && count_ > 0;) {
    if (drop(reaches_[i]) && hashes_[i] != kFree) EraseAt(i);
    else ++i;
  }
}

void CastCache::Table::Clear() {
  for (size_t i = 0; i < slots_.size(); ++i) Free(i);
  count_ = 0;
}

void CastCache::Table::Grow() {
  std::vector<size_t> oldHashes = std::move(hashes_);
  std::vector<Slot> old = std::move(slots_);
  std::vector<Reach> oldReaches = std::move(reaches_);
  const size_t size = std::max<size_t>(64, old.size() * 2);
  hashes_.assign(size, kFree);
  slots_.resize(size);
  reaches_.resize(size);
  for (size_t i = 0; i < size; ++i) Free(i);
  shift_ = 64 - std::countr_zero(size);
  count_ = 0;
  for (size_t i = 0; i < old.size(); ++i)
    if (oldHashes[i] != kFree) Put(old[i].key, oldHashes[i], old[i].hit, oldReaches[i]);
}

bool CastCache::NearestWithout(b2World& world, const RayQuery& query, RaycastHit2D& hit, bool& metMoving) {
  // Every fixture that meets the ray is tested against the whole of it. The broad phase keeps the
  // last hit it meets that is no farther than the nearest so far: the nearest, as long as no other
  // lies as near.
  b2Fixture* nearest = nullptr;
  b2RayCastOutput best{};
  float next = INFINITY;
  auto offer = [&](b2Fixture& f, int32 child) {
    b2RayCastOutput out;
    if (!query.Test(query.ray(), f, child, out)) return;
    if (!nearest || out.fraction < best.fraction) {
      if (nearest) next = best.fraction;
      nearest = &f;
      best = out;
    } else {
      next = std::min(next, out.fraction);
    }
  };
  const b2AABB whole = query.Box(1);
  if (!statics_.Visit(world, whole, offer)) return false;
  VisitMoving(world, whole, [&](const MovingChild& m) { offer(*m.fixture, m.child); });
  if (nearest && next - best.fraction <= kTie * best.fraction) return false;
  hit = nearest ? query.Hit(*nearest, best) : RaycastHit2D{};
  metMoving = MovingMet(world, query.Box(nearest ? best.fraction : 1), query);
  return true;
}

void CastCache::GatherMoving(b2World& world) {
  boxesValid_ = true;
  moving_.clear();
  widest_ = 0;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() == b2_staticBody || !b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
      for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) {
        // The box the fixture's proxy was last fitted to holds the shape where it now is.
        const b2AABB& a = f->GetAABB(i);
        moving_.push_back({a, f, i});
        widest_ = std::max(widest_, a.upperBound.x - a.lowerBound.x);
      }
  }
  std::sort(moving_.begin(), moving_.end(),
            [](const MovingChild& x, const MovingChild& y) { return x.box.lowerBound.x < y.box.lowerBound.x; });
}

template <class F>
void CastCache::VisitMoving(b2World& world, const b2AABB& box, F&& visit) {
  if (!boxesValid_) GatherMoving(world);
  auto first = std::lower_bound(moving_.begin(), moving_.end(), box.lowerBound.x - widest_,
                                [](const MovingChild& m, float x) { return m.box.lowerBound.x < x; });
  for (auto it = first; it != moving_.end() && it->box.lowerBound.x <= box.upperBound.x; ++it)
    if (b2TestOverlap(it->box, box)) visit(*it);
}

bool CastCache::MovingWithin(b2World& world, const b2AABB& box) {
  bool within = false;
  VisitMoving(world, box, [&](const MovingChild&) { within = true; });
  return within;
}

bool CastCache::MovingMet(b2World& world, const b2AABB& box, const RayQuery& query) {
  bool met = false;
  VisitMoving(world, box, [&](const MovingChild& m) { met = met || query.Accepts(*m.fixture); });
  return met;
}

void CastCache::ForgetNear(const b2Fixture& fixture) {
  ++version_;
  if (entries_.size() == 0) return;
  // A remembered cast reaches just to its hit, which lies on the fixture's outline: a circle's box
  // is its outline exactly (the other shapes' boxes carry a skin), and the hit, worked out along
  // the ray, may round to just outside it. The skin keeps such a cast from outliving the fixture.
  const b2Vec2 skin(b2_polygonRadius, b2_polygonRadius);
  for (int32 i = 0; i < fixture.GetShape()->GetChildCount(); ++i) {
    const b2AABB& box = fixture.GetAABB(i);
    forget_.push_back({box.lowerBound - skin, box.upperBound + skin});
  }
}

void CastCache::Forget() {
  b2AABB all = forget_.front();
  for (const b2AABB& b : forget_) all.Combine(b);
  entries_.EraseIf([&](const Reach& r) {
    return b2TestOverlap(all, r.box) &&
           std::any_of(forget_.begin(), forget_.end(), [&](const b2AABB& b) { return b2TestOverlap(b, r.box); });
  });
  forget_.clear();
}

void CastCache::AfterStep() {
  boxesValid_ = false;
  if (!forget_.empty()) Forget();
  if (entries_.size() > kKeptCasts) entries_.EraseIf([&](const Reach& r) { return r.used < step_; });
  ++step_;
}

}  // namespace engine
