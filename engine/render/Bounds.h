#pragma once
// An axis-aligned box: the extent of a mesh or of a renderer in the world.
#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vector3 center{};
  Vector3 extents{};  // half the size

  Bounds() = default;
  Bounds(Vector3 center_, Vector3 size) : center(center_), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(Vector3 lo, Vector3 hi) {
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
  }
  /// Grows the box to hold a point.
  void Encapsulate(Vector3 p) {
    Vector3 lo = min(), hi = max();
    SetMinMax({std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)},
              {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)});
  }
  void Encapsulate(const Bounds& b) {
    Encapsulate(b.min());
    Encapsulate(b.max());
  }
  /// Overlap in x and y (drawing ignores depth).
  bool Intersects2D(const Rect& r) const {
    return center.x - extents.x <= r.xMax() && r.x <= center.x + extents.x && center.y - extents.y <= r.yMax() &&
           r.y <= center.y + extents.y;
  }
  bool operator==(const Bounds&) const = default;
};

}  // namespace engine
