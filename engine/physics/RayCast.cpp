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
  if (std::fabs(denom) < 1e-12) return false;
  double wx = v1.x - in.p1.x, wy = v1.y - in.p1.y;
  double t = (wx * ey - wy * ex) / denom;  // along the ray
  double s = (wx * dy - wy * dx) / denom;  // along the segment
  if (t < 0 || t > in.maxFraction || s < -1e-5 || s > 1 + 1e-5) return false;
  b2Vec2 normal(static_cast<float>(ey), static_cast<float>(-ex));
  normal.Normalize();
  if (normal.x * dx + normal.y * dy > 0) normal = -normal;
  out.fraction = static_cast<float>(t);
  out.normal = normal;
  return true;
}

// The broad phase's callback: keeps the nearest accepted hit and shortens the ray to it.
struct Cast {
  const b2BroadPhase& broadPhase;
  uint32_t mask;
  float minDepth, maxDepth;
  bool hitTriggers;
  RaycastHit2D best;
  bool metMoving = false;

  bool Accepts(b2Fixture* f) const {
    if (IsReversedChain(f)) return false;  // the forward chain answers for both sides
    Collider2D* c = ColliderOf(f);
    if (!c || (f->IsSensor() && !hitTriggers)) return false;
    int layer = c->object().layer();
    if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
    if (minDepth > -Physics2D::kInfinity || maxDepth < Physics2D::kInfinity) {
      float z = c->transform().worldDepth();
      if (z < minDepth || z > maxDepth) return false;
    }
    return true;
  }

  float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
    auto* proxy = static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
    b2Fixture* f = proxy->fixture;
    metMoving = metMoving || f->GetBody()->GetType() != b2_staticBody;
    if (!Accepts(f)) return input.maxFraction;
    b2RayCastOutput out;
    bool hit;
    if (f->GetType() == b2Shape::e_chain) {
      b2EdgeShape edge;
      static_cast<const b2ChainShape*>(f->GetShape())->GetChildEdge(&edge, proxy->childIndex);
      const b2Transform& xf = f->GetBody()->GetTransform();
      b2RayCastInput local{b2MulT(xf, input.p1), b2MulT(xf, input.p2), input.maxFraction};
      hit = HitEdge(local, edge.m_vertex1, edge.m_vertex2, out);
      if (hit) out.normal = b2Mul(xf.q, out.normal);
    } else {
      hit = f->RayCast(&out, input, proxy->childIndex);
    }
    if (!hit) return input.maxFraction;
    best.collider = ColliderOf(f);
    best.point = FromB2(input.p1 + out.fraction * (input.p2 - input.p1));
    best.normal = FromB2(out.normal);
    best.fraction = out.fraction;
    return out.fraction;
  }
};

}  // namespace

RaycastHit2D CastRay(b2World& world, Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth,
                     bool hitTriggers, bool* metMoving) {
  Vector2 d = to - from;
  float length = d.Length();
  if (!(length > 1e-6f)) return {};
  if (length > kFarthestCast) {
    to = from + d * (kFarthestCast / length);
    length = kFarthestCast;
  }
  const b2BroadPhase& broadPhase = world.GetContactManager().m_broadPhase;
  Cast cast{broadPhase, layerMask, minDepth, maxDepth, hitTriggers, {}};
  b2RayCastInput input{ToB2(from), ToB2(to), 1.0f};
  broadPhase.RayCast(&cast, input);
  if (metMoving) *metMoving = cast.metMoving;
  if (cast.best.collider) cast.best.distance = cast.best.fraction * length;
  return cast.best;
}

}  // namespace engine
