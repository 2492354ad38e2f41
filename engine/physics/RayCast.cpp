/*
 * Finds the nearest collider along a segment by walking Box2D's broad phase. A RayQuery holds the
 * ray and filters of one cast; CastRay hands it to a Cast, whose callback tests each fixture child
 * the tree offers and cuts the ray at each hit. Fractions are shares of the query's ray after any
 * cut to the farthest length, so Hit can turn them into points and distances.
 */
#include "engine/physics/RayCast.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/Box2DGlue.h"

namespace engine {
namespace {

// Casts of unlimited length stop this far away.
constexpr float kFarthestCast = 1e5f;

// A segment of a chain, hit from either side. Box2D's own test can miss a ray through the point
// where two segments meet, so the ends get a little slack.
bool HitEdge(const b2RayCastInput& in, b2Vec2 v1, b2Vec2 v2, b2RayCastOutput& out) {
  double dx = in.p2.x - in.p1.x, dy = in.p2.y - in.p1.y;
  double ex = v2.x - v1.x, ey = v2.y - v1.y;
  double denom = dx * ey - dy * ex;
  // A ray parallel to the segment counts as a miss, even one running along it; this also keeps the
  // divisions below away from zero.
  if (std::fabs(denom) < 1e-12) return false;
  double wx = v1.x - in.p1.x, wy = v1.y - in.p1.y;
  // Both solve p1 + t * d = v1 + s * e by cross products. A ray from (0, 1) to (0, -1) against
  // (-1, 0) to (1, 0) gives denom 4, t = 2 / 4 and s = 2 / 4.
  double t = (wx * ey - wy * ex) / denom;  // along the ray
  double s = (wx * dy - wy * dx) / denom;  // along the segment
  if (t < 0 || t > in.maxFraction || s < -1e-5 || s > 1 + 1e-5) return false;
  b2Vec2 normal(static_cast<float>(ey), static_cast<float>(-ex));
  normal.Normalize();
  // The normal has to face against the ray, whichever side was hit.
  if (normal.x * dx + normal.y * dy > 0) normal = -normal;
  out.fraction = static_cast<float>(t);
  out.normal = normal;
  return true;
}

// The broad phase's callback: keeps the nearest accepted hit and shortens the ray to it.
struct Cast {
  const b2BroadPhase& broadPhase;
  const RayQuery& query;
  RaycastHit2D best;
  bool metMoving = false;

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    b2Fixture* f = proxy->fixture;
    metMoving = metMoving || (f->GetBody()->GetType() != b2_staticBody && query.Accepts(*f));
    b2RayCastOutput out;
    if (!query.Test(input, *f, proxy->childIndex, out)) return input.maxFraction;
    // Tests see the ray only up to the last hit, so a new hit is never farther and may replace the
    // old one.
    best = query.Hit(*f, out);
    return out.fraction;
  }
};

}  // namespace

RayQuery::RayQuery(Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth, bool hitTriggers)
    : mask_(layerMask), minDepth_(minDepth), maxDepth_(maxDepth), hitTriggers_(hitTriggers) {
  Vector2 d = to - from;
  length_ = d.Length();
  valid_ = length_ > 1e-6f;
  if (length_ > kFarthestCast) {
    to = from + d * (kFarthestCast / length_);
    length_ = kFarthestCast;
  }
  ray_ = {ToB2(from), ToB2(to), 1.0f};
}

b2AABB RayQuery::Box(float fraction) const {
  const b2Vec2 end = ray_.p1 + fraction * (ray_.p2 - ray_.p1);
  return {b2Min(ray_.p1, end), b2Max(ray_.p1, end)};
}

bool RayQuery::Accepts(b2Fixture& f) const {
  if (IsReversedChain(&f)) return false;  // the forward chain answers for both sides
  Collider2D* c = ColliderOf(&f);
  if (!c || (f.IsSensor() && !hitTriggers_)) return false;
  int layer = c->object().layer();
  // The range is checked first, as a shift by a negative count or by 32 and more is undefined.
  if (layer < 0 || layer > 31 || !(mask_ & (1u << layer))) return false;
  if (minDepth_ > -Physics2D::kInfinity || maxDepth_ < Physics2D::kInfinity) {
    float z = c->transform().worldDepth();
    if (z < minDepth_ || z > maxDepth_) return false;
  }
  return true;
}

bool RayQuery::Test(const b2RayCastInput& input, b2Fixture& f, int32 child, b2RayCastOutput& out) const {
  if (!Accepts(f)) return false;
  if (f.GetType() != b2Shape::e_chain) return f.RayCast(&out, input, child);
  b2EdgeShape edge;
  static_cast<const b2ChainShape*>(f.GetShape())->GetChildEdge(&edge, child);
  const b2Transform& xf = f.GetBody()->GetTransform();
  // Chain vertices are in the body's frame, so the ray goes there; a rigid move keeps fractions,
  // and only the normal has to be turned back.
  b2RayCastInput local{b2MulT(xf, input.p1), b2MulT(xf, input.p2), input.maxFraction};
  if (!HitEdge(local, edge.m_vertex1, edge.m_vertex2, out)) return false;
  out.normal = b2Mul(xf.q, out.normal);
  return true;
}

RaycastHit2D RayQuery::Hit(b2Fixture& f, const b2RayCastOutput& out) const {
  RaycastHit2D hit;
  hit.collider = ColliderOf(&f);
  hit.point = FromB2(ray_.p1 + out.fraction * (ray_.p2 - ray_.p1));
  hit.normal = FromB2(out.normal);
  hit.fraction = out.fraction;
  hit.distance = out.fraction * length_;
  return hit;
}

RaycastHit2D CastRay(b2World& world, Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth,
                     bool hitTriggers, bool* metMoving) {
  RayQuery query(from, to, layerMask, minDepth, maxDepth, hitTriggers);
  // Box2D's tree needs a ray with some length to get its direction. metMoving is not written on
  // this path.
  if (!query.valid()) return {};
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  Cast cast{broadPhase, query, {}};
  broadPhase.RayCast(&cast, query.ray());
  if (metMoving) *metMoving = cast.metMoving;
  return cast.best;
}

}  // namespace engine
