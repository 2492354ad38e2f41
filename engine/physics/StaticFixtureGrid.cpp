#include "engine/physics/StaticFixtureGrid.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Box2DGlue.h"

namespace engine {
namespace {

// Boxes are filed a little wider than the shapes: a chain segment is hit a hair past its ends.
constexpr float kSlack = 0.01f;
// Empty columns kept on either side, so that a fixture made near the ends still fits.
constexpr int kSpareColumns = 32;

b2AABB Widened(const b2AABB& box) {
  const b2Vec2 slack(kSlack, kSlack);
  return {box.lowerBound - slack, box.upperBound + slack};
}

// The fixture's children as the broad phase holds them (the reversed twin of a chain meets no cast).
template <class Each>
void ForEachChild(b2Fixture& f, Each&& each) {
  if (IsReversedChain(&f)) return;
  for (int32 i = 0; i < f.GetShape()->GetChildCount(); ++i) each(i, Widened(f.GetAABB(i)));
}

}  // namespace

void StaticFixtureGrid::Add(b2Fixture& f) {
  if (valid_ && used_ && !Insert(f)) valid_ = false;
}

void StaticFixtureGrid::Remove(b2Fixture& f) {
  if (!valid_ || !used_) return;
  ForEachChild(f, [&](int32, const b2AABB& box) {
    const int first = std::max(ColumnOf(box.lowerBound.x), 0);
    const int last = std::min(ColumnOf(box.upperBound.x), static_cast<int>(columns_.size()) - 1);
    for (int c = first; c <= last; ++c)
      std::erase_if(columns_[c], [&](const Item& item) { return item.fixture == &f; });
  });
}

bool StaticFixtureGrid::Insert(b2Fixture& f) {
  bool fits = true;
  ForEachChild(f, [&](int32 child, const b2AABB& box) {
    const int first = ColumnOf(box.lowerBound.x), last = ColumnOf(box.upperBound.x);
    if (first < 0 || last >= static_cast<int>(columns_.size())) {
      fits = false;
      return;
    }
    for (int c = first; c <= last; ++c) columns_[c].push_back({box, &f, child});
  });
  return fits;
}

void StaticFixtureGrid::Rebuild(b2World& world) {
  valid_ = true;
  columns_.clear();
  std::vector<b2Fixture*> fixtures;
  float lo = INFINITY, hi = -INFINITY;
  for (b2Body* b = world.GetBodyList(); b; b = b->GetNext()) {
    if (b->GetType() != b2_staticBody || !b->IsEnabled()) continue;
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      fixtures.push_back(f);
      ForEachChild(*f, [&](int32, const b2AABB& box) {
        lo = std::min(lo, box.lowerBound.x);
        hi = std::max(hi, box.upperBound.x);
      });
    }
  }
  if (!(lo <= hi)) lo = hi = 0;  // none yet: the grid grows from the first one made
  const double span = (static_cast<double>(hi) - lo) / kColumn + 2 * kSpareColumns + 1;
  used_ = span <= kMostInGrid;
  if (!used_) return;
  left_ = lo - kSpareColumns * kColumn;
  columns_.resize(static_cast<size_t>(span) + 1);
  for (b2Fixture* f : fixtures) Insert(*f);
}

}  // namespace engine
