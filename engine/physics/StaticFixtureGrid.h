#pragma once
// The fixtures of static bodies (the ground among them) in columns along x, beside Box2D's broad
// phase (not for game code): a ray answered from them and from the moving bodies' fixtures meets
// the same fixtures the broad phase would give it, for a fraction of the walk through its tree.
// The physics world tells the grid of each static fixture made and of each about to go; what it
// cannot tell fixture by fixture (a static body moved, switched or gone, a body's type) makes the
// grid read the world's static bodies anew.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

class StaticFixtureGrid {
 public:
  /// The static fixtures changed in a way not told fixture by fixture.
  void Invalidate() { valid_ = false; }
  /// A fixture of an enabled static body was made, or is about to go.
  void Add(b2Fixture& f);
  void Remove(b2Fixture& f);

  /// Calls visit(fixture, child) once for each static fixture child whose box overlaps `box`.
  /// False (nothing visited) when the box spans too many columns to be worth it.
  template <class F>
  bool Visit(b2World& world, const b2AABB& box, F&& visit);

  /// The columns' width (metres).
  static constexpr float kColumn = 2.0f;
  /// A box wider than this many columns is left to the broad phase.
  static constexpr int kMostColumns = 64;
  /// Static fixtures spread wider than this many columns are left to the broad phase too.
  static constexpr int kMostInGrid = 1 << 16;

 private:
  struct Item {
    b2AABB box;
    b2Fixture* fixture;
    int32 child;
  };

  void Rebuild(b2World& world);
  int ColumnOf(float x) const { return static_cast<int>(std::floor((x - left_) / kColumn)); }
  // Files the fixture's children in their columns; false when one lies beyond them.
  bool Insert(b2Fixture& f);

  std::vector<std::vector<Item>> columns_;
  float left_ = 0;
  bool valid_ = false;
  bool used_ = false;  // false: the static fixtures are too far apart for the grid
};

template <class F>
bool StaticFixtureGrid::Visit(b2World& world, const b2AABB& box, F&& visit) {
  if (!valid_) Rebuild(world);
  if (!used_) return false;
  const int first = ColumnOf(box.lowerBound.x), last = ColumnOf(box.upperBound.x);
  if (last - first >= kMostColumns) return false;
  const int columns = static_cast<int>(columns_.size());
  for (int c = std::max(first, 0); c <= std::min(last, columns - 1); ++c)
    for (const Item& item : columns_[c]) {
      // An item spanning several columns is visited in the first of them the box covers.
      if (c != std::max(first, ColumnOf(item.box.lowerBound.x))) continue;
      if (b2TestOverlap(item.box, box)) visit(*item.fixture, item.child);
    }
  return true;
}

}  // namespace engine
