#include "engine/physics/Fixtures.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Box2DGlue.h"

namespace engine {
namespace {

// Chain points closer than this are dropped (Box2D refuses points within its linear slop).
constexpr float kMinChainGap = 1.5f * b2_linearSlop;
// A body without colliders turns like a disc of this radius.
constexpr float kBareBodyRadius = 0.25f;

float Area(const std::vector<b2Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += b2Cross(p[i], p[(i + 1) % p.size()]);
  return std::fabs(a) / 2;
}

// Box2D chains collide on one side only (the right of each segment) and are smooth at their
// joins. Two chains, one each way, collide from both sides. At the ends the ghost corner lies
// behind the end point, so the end is round: a neighbouring collider starting there joins
// without a seam that a wheel could fall through.
template <class Add>
void AddChain(const std::vector<Vector2>& points, Add& add) {
  std::vector<b2Vec2> v;
  for (size_t i = 0; i < points.size(); ++i) {
    b2Vec2 p = ToB2(points[i]);
    if (v.empty() || (p - v.back()).Length() > kMinChainGap) v.push_back(p);
    else if (i + 1 == points.size() && v.size() > 1) v.back() = p;  // keep the chain's true end
  }
  if (v.size() < 2) return;
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1) std::reverse(v.begin(), v.end());
    auto behind = [](b2Vec2 from, b2Vec2 to, b2Vec2 at) {
      b2Vec2 e = to - from;
      e.Normalize();
      return at - b2Vec2(e.y, -e.x);
    };
    size_t n = v.size();
    b2ChainShape chain;
    chain.CreateChain(v.data(), static_cast<int32>(n), behind(v[0], v[1], v[0]), behind(v[n - 2], v[n - 1], v[n - 1]));
    add(chain, pass == 1);
  }
}

}  // namespace

void DetachFixtures(Collider2D& c, GroundBodies& ground) {
  Collider2D::Live& live = c.live();
  if (live.owner) live.owner->live().massDirty = true;
  // Fixtures whose body went were taken off the list as it went.
  for (b2Fixture* f : std::vector<b2Fixture*>(live.fixtures)) ground.Destroy(*f);
  live.fixtures.clear();
  live.owner = nullptr;
  live.built.clear();
  live.builtTrigger = false;
}

std::vector<ColliderShape> ShapesInBodyFrame(const Collider2D& c, const Rigidbody2D* owner) {
  // A collider without a rigid body is ground: its shapes lie in world space on a static body at
  // the origin shared with others (a body for each would cost every step); moving it makes it anew.
  Affine toBody = owner ? BodyMatrix(c.transform(), owner->transform()) : WorldMatrix(c.transform());
  std::vector<ColliderShape> shapes;
  c.Shapes(shapes);
  for (ColliderShape& s : shapes) {
    for (Vector2& p : s.points) p = toBody.Apply(p);
    s.radius *= toBody.MaxScale();
  }
  return shapes;
}

void MakeFixtures(b2Body& body, const std::vector<ColliderShape>& shapes, b2FixtureDef def, uintptr_t tag,
                  std::vector<b2Fixture*>* made) {
  auto add = [&](const b2Shape& shape, bool reversed) {
    def.shape = &shape;
    def.userData.pointer = tag | (reversed ? 1u : 0u);
    b2Fixture* f = body.CreateFixture(&def);
    if (made) made->push_back(f);
  };
  for (const ColliderShape& s : shapes) {
    if (s.kind == ColliderShape::Kind::Circle) {
      if (s.points.empty() || s.radius <= 1e-4f) continue;
      b2CircleShape circle;
      circle.m_p = ToB2(s.points[0]);
      circle.m_radius = s.radius;
      add(circle, false);
    } else if (s.kind == ColliderShape::Kind::Polygon) {
      std::vector<b2Vec2> v;
      for (Vector2 p : s.points) {
        bool apart = true;
        for (const b2Vec2& q : v) apart = apart && b2DistanceSquared(q, ToB2(p)) > b2_linearSlop * b2_linearSlop;
        if (apart && v.size() < b2_maxPolygonVertices) v.push_back(ToB2(p));
      }
      if (v.size() < 3 || Area(v) < 1e-5f) continue;
      b2PolygonShape polygon;
      polygon.Set(v.data(), static_cast<int32>(v.size()));
      add(polygon, false);
    } else {
      AddChain(s.points, add);
    }
  }
}

b2FixtureDef FixtureDefFor(const Collider2D& c) {
  const PhysicsMaterial2D* material = c.sharedMaterial().get();
  b2FixtureDef def;
  def.friction = material ? material->friction() : PhysicsMaterial2D::kDefaultFriction;
  def.restitution = material ? material->bounciness() : 0.0f;
  def.isSensor = c.isTrigger();
  def.density = c.isTrigger() ? 0.0f : 1.0f;
  return def;
}

void BuildFixtures(Collider2D& c, Rigidbody2D* owner, GroundBodies& ground) {
  Collider2D::Live& live = c.live();
  live.needsBuild = false;
  std::vector<ColliderShape> shapes = ShapesInBodyFrame(c, owner);
  bool inWorld = true;
  for (const ColliderShape& s : shapes) {
    for (Vector2 p : s.points) inWorld = inWorld && InWorld(p);
    inWorld = inWorld && s.radius <= kWorldLimit;  // false for NaN too
  }
  if (!inWorld) {
    Log::Error("physics: a collider of \"" + c.object().name() + "\" reaches outside the world's " + WorldRange() +
               ", or its size is not a number; it is left out");
    DetachFixtures(c, ground);
    return;
  }
  bool built = !live.built.empty() || !live.fixtures.empty();
  if (built && owner == live.owner && shapes == live.built && c.isTrigger() == live.builtTrigger) return;
  DetachFixtures(c, ground);
  if (shapes.empty()) return;
  b2Body* body = owner ? owner->live().body : &ground.Take(c.isTrigger());
  if (owner) owner->live().massDirty = true;
  live.owner = owner;
  live.builtTrigger = c.isTrigger();
  live.builtLayer = c.object().layer();
  const PhysicsMaterial2D* material = c.sharedMaterial().get();
  live.builtMaterial = material;
  live.builtMaterialVersion = material ? material->version() : 0;
  MakeFixtures(*body, shapes, FixtureDefFor(c), FixtureTag(&c, false), &live.fixtures);
  if (!owner) ground.Made(*body, live.fixtures.size());
  live.built = std::move(shapes);
}

b2MassData MassFor(b2Body& body, float kilograms) {
  float mass = 0, inertia = 0;
  b2Vec2 center(0, 0);
  for (b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, 1.0f);
    mass += md.mass;
    center += md.mass * md.center;
    inertia += md.I;
  }
  b2MassData data;
  data.mass = std::max(kilograms, 1e-4f);
  data.center.SetZero();
  data.I = 0.5f * data.mass * kBareBodyRadius * kBareBodyRadius;
  if (mass > 0) {
    center *= 1.0f / mass;
    float aboutCenter = (inertia - mass * b2Dot(center, center)) * (data.mass / mass);
    if (aboutCenter > 0) {
      data.center = center;
      data.I = aboutCenter + data.mass * b2Dot(center, center);
    }
  }
  return data;
}

void ApplyMaterial(Collider2D& c) {
  Collider2D::Live& live = c.live();
  const PhysicsMaterial2D* m = c.sharedMaterial().get();
  live.builtMaterial = m;
  live.builtMaterialVersion = m ? m->version() : 0;
  float friction = m ? m->friction() : PhysicsMaterial2D::kDefaultFriction;
  float bounciness = m ? m->bounciness() : 0.0f;
  for (b2Fixture* f : live.fixtures) {
    f->SetFriction(friction);
    f->SetRestitution(bounciness);
  }
  // Contacts take their friction when they begin; those already touching take it now.
  if (!live.fixtures.empty())
    for (b2ContactEdge* e = live.fixtures.front()->GetBody()->GetContactList(); e; e = e->next) {
      b2Contact* ct = e->contact;
      if (ColliderOf(ct->GetFixtureA()) == &c || ColliderOf(ct->GetFixtureB()) == &c) {
        ct->ResetFriction();
        ct->ResetRestitution();
      }
    }
}

}  // namespace engine
