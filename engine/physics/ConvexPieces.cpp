/*
 * Cuts an outline into convex polygons by clipping it into triangles and merging neighbours
 * greedily. The outline is first cleaned and made counter-clockwise, which the later steps rely on
 * to tell convex corners from concave ones. Until the end, pieces are lists of indices into one
 * shared point list, so a common edge is found by comparing integers. The arithmetic is in double
 * and only the result goes back to float.
 */
#include "engine/physics/ConvexPieces.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Outlines are in metres; these are far below anything a collider can resolve.
constexpr double kSamePoint = 1e-4;
// Compared with Cross, so it bounds twice a triangle's area and is not a length.
constexpr double kFlat = 1e-9;

struct P {
  double x, y;
};

// Twice the signed area of triangle o, a, b: positive for a left turn. (0,0), (1,0), (0,1) gives
// 1, and swapping the last two gives -1.
double Cross(P o, P a, P b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for a counter-clockwise outline.
double SignedArea(const std::vector<P>& p) {
  double a = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    const P& u = p[i];
    const P& v = p[(i + 1) % p.size()];
    a += u.x * v.y - v.x * u.y;
  }
  return a / 2;
}

// Drops repeated points and points on a straight line between their neighbours.
std::vector<P> Clean(const std::vector<Vector2>& outline) {
  std::vector<P> p;
  for (Vector2 v : outline) {
    P q{v.x, v.y};
    // Compares with the last point kept, not the last one read, so a run of tiny steps cannot slip
    // through as a whole.
    if (!p.empty() && std::hypot(q.x - p.back().x, q.y - p.back().y) < kSamePoint) continue;
    p.push_back(q);
  }
  while (p.size() > 1 && std::hypot(p.front().x - p.back().x, p.front().y - p.back().y) < kSamePoint) p.pop_back();
  bool removed = true;
  while (removed && p.size() >= 3) {
    removed = false;
    for (size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
      const P& a = p[(i + p.size() - 1) % p.size()];
      const P& c = p[(i + 1) % p.size()];
      if (std::fabs(Cross(a, p[i], c)) < kFlat) {
        p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
        removed = true;
        // Erasing changes the neighbours' corners and invalidates a and c, so the scan starts
        // over.
        break;
      }
    }
  }
  return p;
}

// Needs a counter-clockwise triangle. Points on an edge count as inside, so an outline that
// touches an ear's edge blocks that ear.
bool InTriangle(P q, P a, P b, P c) {
  return Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0;
}

// Ear clipping of a counter-clockwise outline into triangles of point indices.
std::vector<std::vector<int>> Triangulate(const std::vector<P>& p) {
  std::vector<int> left(p.size());
  for (size_t i = 0; i < p.size(); ++i) left[i] = static_cast<int>(i);
  std::vector<std::vector<int>> triangles;
  while (left.size() > 3) {
    const size_t n = left.size();
    size_t ear = n;
    for (size_t i = 0; i < n && ear == n; ++i) {
      int a = left[(i + n - 1) % n], b = left[i], c = left[(i + 1) % n];
      // A concave or flat corner cannot be an ear.
      if (Cross(p[a], p[b], p[c]) <= kFlat) continue;
      bool empty = true;
      for (int k : left) {
        if (k == a || k == b || k == c) continue;
        if (InTriangle(p[k], p[a], p[b], p[c])) {
          empty = false;
          break;
        }
      }
      if (empty) ear = i;
    }
    if (ear == n) {
      // A self-crossing outline has no ear left: take the most convex corner and go on.
      double best = -1e300;
      for (size_t i = 0; i < n; ++i) {
        double turn = Cross(p[left[(i + n - 1) % n]], p[left[i]], p[left[(i + 1) % n]]);
        if (turn > best) {
          best = turn;
          ear = i;
        }
      }
    }
    int a = left[(ear + n - 1) % n], b = left[ear], c = left[(ear + 1) % n];
    // A forced corner may be flat or concave; it is then dropped without a triangle. Either way
    // one corner goes each round, so the loop ends.
    if (Cross(p[a], p[b], p[c]) > kFlat) triangles.push_back({a, b, c});
    left.erase(left.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (left.size() == 3 && Cross(p[left[0]], p[left[1]], p[left[2]]) > kFlat) triangles.push_back(left);
  return triangles;
}

// Every three successive corners must turn left or run straight within kFlat, so joins that leave
// a straight corner are accepted.
bool Convex(const std::vector<P>& p, const std::vector<int>& poly) {
  const size_t n = poly.size();
  for (size_t i = 0; i < n; ++i)
    if (Cross(p[poly[i]], p[poly[(i + 1) % n]], p[poly[(i + 2) % n]]) < -kFlat) return false;
  return true;
}

// Joins `a` and `b` across an edge they share (a has u→v, b has v→u); empty when they share none.
std::vector<int> Join(const std::vector<int>& a, const std::vector<int>& b) {
  // Both pieces are counter-clockwise, so a shared edge runs in opposite directions in them. For
  // {0,1,2} and {0,2,3} the match is u = 2, v = 0: the first loop gives 0, 1, 2, the second adds
  // 3, and the result is {0,1,2,3}.
  for (size_t i = 0; i < a.size(); ++i) {
    int u = a[i], v = a[(i + 1) % a.size()];
    for (size_t j = 0; j < b.size(); ++j) {
      if (b[j] != v || b[(j + 1) % b.size()] != u) continue;
      std::vector<int> joined;
      for (size_t k = 0; k < a.size(); ++k) joined.push_back(a[(i + 1 + k) % a.size()]);  // v ... u
      for (size_t k = 2; k < b.size(); ++k) joined.push_back(b[(j + k) % b.size()]);      // after u, before v
      return joined;
    }
  }
  return {};
}

}  // namespace

std::vector<std::vector<Vector2>> CutIntoConvexPieces(const std::vector<Vector2>& outline, size_t maxVertices) {
  std::vector<P> p = Clean(outline);
  // Fewer than three corners left after cleaning enclose no area, so there are no pieces.
  if (p.size() < 3) return {};
  if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());

  std::vector<std::vector<int>> pieces = Triangulate(p);
  // Join neighbouring pieces while the result stays convex and small enough.
  for (bool joined = true; joined;) {
    // Each merge shifts the indices and may allow further ones, so the search restarts until a
    // full pass joins nothing.
    joined = false;
    for (size_t i = 0; i < pieces.size() && !joined; ++i) {
      for (size_t j = i + 1; j < pieces.size() && !joined; ++j) {
        // The two corners of the shared edge are counted once: with a limit of 8, pieces of 5 and
        // 5 corners may join, but 5 and 6 may not.
        if (pieces[i].size() + pieces[j].size() - 2 > maxVertices) continue;
        std::vector<int> both = Join(pieces[i], pieces[j]);
        if (both.empty() || !Convex(p, both)) continue;
        pieces[i] = std::move(both);
        pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
        joined = true;
      }
    }
  }

  std::vector<std::vector<Vector2>> out;
  for (const auto& piece : pieces) {
    std::vector<Vector2> points;
    for (int k : piece) points.push_back({static_cast<float>(p[k].x), static_cast<float>(p[k].y)});
    out.push_back(std::move(points));
  }
  return out;
}

}  // namespace engine
