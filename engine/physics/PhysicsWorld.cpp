#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <unordered_map>

#include "engine/core/Content.h"
#include "engine/core/ContentFields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneBuilder.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// A body without colliders turns like a disc of this radius.
constexpr float kBareBodyRadius = 0.25f;
// Chain points closer than this are dropped (Box2D refuses points within its linear slop).
constexpr float kMinChainGap = 1.5f * b2_linearSlop;
// Casts of unlimited length stop this far away.
constexpr float kFarthestCast = 1e5f;

b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

float Degrees360(float radians) {
  float d = std::fmod(radians * kRad2Deg, 360.0f);
  return d < 0 ? d + 360.0f : d;
}

// The transform chain of an object as one 2D affine map (scale included), as TransformPoint does it.
struct Affine {
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
  float MaxScale() const { return std::max(std::hypot(m00, m10), std::hypot(m01, m11)); }
};

Affine Compose(const Affine& p, const Affine& l) {
  return {p.m00 * l.m00 + p.m01 * l.m10, p.m00 * l.m01 + p.m01 * l.m11,
          p.m10 * l.m00 + p.m11 * l.m10, p.m10 * l.m01 + p.m11 * l.m11,
          p.m00 * l.tx + p.m01 * l.ty + p.tx, p.m10 * l.tx + p.m11 * l.ty + p.ty};
}

Affine WorldMatrix(const Transform& t) {
  float r = t.localRotation() * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  Vector3 sc = t.localScale(), p = t.localPosition();
  Affine local{c * sc.x, -s * sc.y, s * sc.x, c * sc.y, p.x, p.y};
  return t.parent() ? Compose(WorldMatrix(*t.parent()), local) : local;
}

// A rigid pose (no scale): where a body is.
struct Pose {
  Vector2 position;
  float radians = 0;
  static Pose Of(const Transform& t) { return {t.position().xy(), t.rotation() * kDeg2Rad}; }
  Vector2 ToLocal(Vector2 world) const {
    float c = std::cos(radians), s = std::sin(radians);
    Vector2 d = world - position;
    return {c * d.x + s * d.y, -s * d.x + c * d.y};
  }
};

// Fixtures carry their collider; the second (reversed) chain of an edge collider is marked.
uintptr_t FixtureTag(Collider2D* c, bool reversed) { return reinterpret_cast<uintptr_t>(c) | (reversed ? 1u : 0u); }
Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer & ~uintptr_t{1});
}
bool IsReversedChain(b2Fixture* f) { return (f->GetUserData().pointer & 1u) != 0; }

// Joints carry their component; a body's freeze joint carries the body, marked.
Joint2D* JointOf(b2Joint* j) {
  uintptr_t p = j->GetUserData().pointer;
  return (p & 1u) ? nullptr : reinterpret_cast<Joint2D*>(p);
}
Rigidbody2D* FrozenBodyOf(b2Joint* j) {
  uintptr_t p = j->GetUserData().pointer;
  return (p & 1u) ? reinterpret_cast<Rigidbody2D*>(p & ~uintptr_t{1}) : nullptr;
}

float Area(const std::vector<b2Vec2>& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += b2Cross(p[i], p[(i + 1) % p.size()]);
  return std::fabs(a) / 2;
}

// The physics value of a frequency in hertz for the joint's two bodies.
void Stiffness(float hertz, float ratio, b2Joint& j, float& stiffness, float& damping) {
  stiffness = damping = 0;
  if (hertz > 0) b2LinearStiffness(stiffness, damping, hertz, ratio, j.GetBodyA(), j.GetBodyB());
}

struct MaterialFile {
  float friction = PhysicsMaterial2D::kDefaultFriction;
  float bounciness = 0;
  template <class V>
  void Fields(V& v) {
    v("friction", friction);
    v("bounciness", bounciness);
  }
};

}  // namespace

// ---------------------------------------------------------------- the state behind the system

struct PhysicsWorld::Impl : b2ContactListener, b2ContactFilter, b2DestructionListener {
  enum class Kind { Begin, Stay, End };
  // What a step found between two colliders; normals point from a to b.
  struct Event {
    Kind kind;
    bool trigger;
    Ref<Collider2D> a, b;
    Vector2 velocityA, velocityB;
    size_t firstPoint = 0, pointCount = 0;
  };
  // Colliders that touch: Box2D reports each pair of pieces, the game wants each pair of colliders.
  struct Pair {
    Collider2D* a;
    Collider2D* b;
    bool trigger;
    bool begun;
    std::vector<b2Contact*> contacts;
  };
  struct PairKeyHash {
    size_t operator()(const std::pair<Collider2D*, Collider2D*>& k) const {
      return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
    }
  };

  explicit Impl(PhysicsWorld& s) : self(s), world(b2Vec2(0, -9.81f)) {
    world.SetContactListener(this);
    world.SetContactFilter(this);
    world.SetDestructionListener(this);
    b2BodyDef def;
    ground = world.CreateBody(&def);
    anchor = world.CreateBody(&def);
    std::fill(std::begin(masks), std::end(masks), 0xFFFFFFFFu);
  }

  PhysicsWorld& self;
  b2World world;
  b2Body* ground;  // carries the colliders without a rigid body
  b2Body* anchor;  // what joints without a connected body hold on to (joined bodies never collide)
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Joint2D*> joints;
  std::vector<Rigidbody2D*> writeOrder;
  bool orderDirty = true;
  bool collidersPending = false;  // a collider waits to be made (casts make it first)
  uint32_t masks[32];
  std::map<std::string, std::shared_ptr<PhysicsMaterial2D>> materials;

  std::vector<Pair> pairs;
  std::unordered_map<std::pair<Collider2D*, Collider2D*>, size_t, PairKeyHash> pairIndex;
  std::vector<Event> events;
  std::vector<ContactPoint2D> points;
  std::vector<ContactPoint2D> flipped;  // points as side a of an event sees them

  // --- contacts (called by Box2D, inside and outside the step: only record here)

  static Vector2 VelocityOf(const Collider2D* c) {
    Rigidbody2D* rb = c->attachedRigidbody();
    return rb ? rb->velocity() : Vector2{};
  }

  // Appends the points of one Box2D contact, with normals from `a`'s side.
  void AddPoints(b2Contact* contact, const Collider2D* a) {
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    int count = contact->GetManifold()->pointCount;
    Vector2 normal = FromB2(wm.normal);
    if (ColliderOf(contact->GetFixtureA()) != a) normal = -normal;
    for (int i = 0; i < count; ++i) points.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
  }

  void Record(Kind kind, const Pair& pair, b2Contact* withPoints) {
    Event e{kind, pair.trigger, Ref<Collider2D>(pair.a), Ref<Collider2D>(pair.b), VelocityOf(pair.a), VelocityOf(pair.b)};
    e.firstPoint = points.size();
    if (withPoints && !pair.trigger) AddPoints(withPoints, pair.a);
    e.pointCount = points.size() - e.firstPoint;
    events.push_back(e);
  }

  void BeginContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
    auto [it, fresh] = pairIndex.try_emplace(key, pairs.size());
    if (fresh) {
      bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
      pairs.push_back({a, b, trigger, true, {}});
    }
    Pair& pair = pairs[it->second];
    pair.contacts.push_back(contact);
    if (pair.contacts.size() == 1) Record(Kind::Begin, pair, contact);
  }

  void EndContact(b2Contact* contact) override {
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    auto it = pairIndex.find(a < b ? std::make_pair(a, b) : std::make_pair(b, a));
    if (it == pairIndex.end()) return;
    size_t index = it->second;
    Pair& pair = pairs[index];
    std::erase(pair.contacts, contact);
    if (!pair.contacts.empty()) return;
    Record(Kind::End, pair, nullptr);
    pairIndex.erase(it);
    if (index + 1 != pairs.size()) {
      pairs[index] = std::move(pairs.back());
      pairIndex[std::make_pair(std::min(pairs[index].a, pairs[index].b), std::max(pairs[index].a, pairs[index].b))] = index;
    }
    pairs.pop_back();
  }

  void SayGoodbye(b2Joint* joint) override {
    if (Joint2D* j = JointOf(joint)) {
      j->joint_ = nullptr;
      j->needsBuild_ = true;
    } else if (Rigidbody2D* rb = FrozenBodyOf(joint)) {
      rb->freezeJoint_ = nullptr;
    }
  }

  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = ColliderOf(fixture)) std::erase(c->fixtures_, fixture);
  }

  // --- bodies

  b2Body* BodyFor(const Collider2D& c) const { return c.owner_ ? c.owner_->body_ : ground; }

  static Rigidbody2D* FindOwner(const Collider2D& c) { return PhysicsWorld::OwnerOf(c); }

  void ApplyMass(Rigidbody2D& rb) {
    rb.massDirty_ = false;
    b2Body* body = rb.body_;
    if (!body || body->GetType() != b2_dynamicBody) return;
    float mass = 0, inertia = 0;
    b2Vec2 center(0, 0);
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      if (f->IsSensor()) continue;
      b2MassData md;
      f->GetShape()->ComputeMass(&md, 1.0f);
      mass += md.mass;
      center += md.mass * md.center;
      inertia += md.I;
    }
    b2MassData data;
    data.mass = std::max(rb.mass_, 1e-4f);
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
    body->SetMassData(&data);
  }

  void Freeze(Rigidbody2D& rb) {
    if (rb.freezeJoint_) world.DestroyJoint(rb.freezeJoint_);
    rb.freezeJoint_ = nullptr;
    if (!HasConstraint(rb.constraints_, RigidbodyConstraints2D::FreezePositionX)) return;
    // A wheel joint to the world along y: the body keeps its x but moves up and down and turns,
    // and the solver knows it, so whatever hangs on the body is held too.
    b2WheelJointDef def;
    def.Initialize(anchor, rb.body_, rb.body_->GetPosition(), b2Vec2(0, 1));
    def.stiffness = 0;
    def.damping = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb) | 1u;
    rb.freezeJoint_ = world.CreateJoint(&def);
    rb.frozenX_ = rb.body_->GetPosition().x;
  }

  void Teleport(Rigidbody2D& rb) {
    Pose pose = Pose::Of(rb.transform());
    rb.body_->SetTransform(ToB2(pose.position), pose.radians);
    rb.body_->SetAwake(true);
    if (rb.freezeJoint_) Freeze(rb);
    // A body moved under another parent is written back in another place of the order.
    int depth;
    bool above;
    Ancestry(rb, depth, above);
    if (depth != rb.depth_ || above != rb.hasBodyAbove_) orderDirty = true;
  }

  // How many ancestors the body's object has, and whether one of them carries a body.
  static void Ancestry(const Rigidbody2D& rb, int& depth, bool& bodyAbove) {
    depth = 0;
    bodyAbove = false;
    for (const Transform* t = rb.transform().parent(); t; t = t->parent()) {
      ++depth;
      for (Rigidbody2D* other : t->object().GetComponents<Rigidbody2D>()) bodyAbove = bodyAbove || other->body_;
    }
  }

  void RefreshOrder() {
    orderDirty = false;
    for (Rigidbody2D* rb : bodies) Ancestry(*rb, rb->depth_, rb->hasBodyAbove_);
    writeOrder = bodies;
    std::stable_sort(writeOrder.begin(), writeOrder.end(),
                     [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->depth_ < y->depth_; });
  }

  // --- colliders

  // Layers decide who collides (Box2D's own filter has only 16 categories).
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* a = ColliderOf(fa);
    const Collider2D* b = ColliderOf(fb);
    if (!a || !b) return true;
    int la = std::clamp(a->builtLayer_, 0, 31), lb = std::clamp(b->builtLayer_, 0, 31);
    return (masks[la] & (1u << lb)) != 0;
  }

  void DetachCollider(Collider2D& c) {
    if (c.owner_) c.owner_->massDirty_ = true;
    if (b2Body* body = BodyFor(c))
      for (b2Fixture* f : std::vector<b2Fixture*>(c.fixtures_)) body->DestroyFixture(f);
    c.fixtures_.clear();
    c.owner_ = nullptr;
    c.built_.clear();
    c.builtTrigger_ = false;
  }

  // Makes (or keeps, when nothing changed) the collider's fixtures on its body.
  void Build(Collider2D& c) {
    c.needsBuild_ = false;
    Rigidbody2D* owner = FindOwner(c);
    // A collider without a rigid body is ground: its shapes lie in world space on the one static
    // body (a body for each would cost every step); moving it makes it anew.
    Pose frame = owner ? Pose::Of(owner->transform()) : Pose{};
    Affine toWorld = WorldMatrix(c.transform());
    std::vector<ColliderShape> shapes;
    c.Shapes(shapes);
    for (ColliderShape& s : shapes) {
      for (Vector2& p : s.points) p = frame.ToLocal(toWorld.Apply(p));
      s.radius *= toWorld.MaxScale();
    }
    bool built = !c.built_.empty() || !c.fixtures_.empty();
    if (built && owner == c.owner_ && shapes == c.built_ && c.isTrigger_ == c.builtTrigger_) return;
    DetachCollider(c);
    if (shapes.empty()) return;
    b2Body* body = owner ? owner->body_ : ground;
    if (owner) owner->massDirty_ = true;
    c.owner_ = owner;
    c.built_ = shapes;
    c.builtTrigger_ = c.isTrigger_;
    c.builtLayer_ = c.object().layer();
    const PhysicsMaterial2D* material = c.material_.live.get();
    c.builtMaterial_ = material;
    c.builtMaterialVersion_ = material ? material->version() : 0;

    b2FixtureDef def;
    def.friction = material ? material->friction() : PhysicsMaterial2D::kDefaultFriction;
    def.restitution = material ? material->bounciness() : 0.0f;
    def.isSensor = c.isTrigger_;
    def.density = c.isTrigger_ ? 0.0f : 1.0f;
    auto add = [&](const b2Shape& shape, bool reversed) {
      def.shape = &shape;
      def.userData.pointer = FixtureTag(&c, reversed);
      c.fixtures_.push_back(body->CreateFixture(&def));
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

  // Box2D chains collide on one side only (the right of each segment) and are smooth at their
  // joins. Two chains, one each way, collide from both sides. At the ends the ghost corner lies
  // behind the end point, so the end is round: a neighbouring collider starting there joins
  // without a seam that a wheel could fall through.
  template <class Add>
  static void AddChain(const std::vector<Vector2>& points, Add& add) {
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

  void ApplyMaterial(Collider2D& c) {
    const PhysicsMaterial2D* m = c.material_.live.get();
    c.builtMaterial_ = m;
    c.builtMaterialVersion_ = m ? m->version() : 0;
    float friction = m ? m->friction() : PhysicsMaterial2D::kDefaultFriction;
    float bounciness = m ? m->bounciness() : 0.0f;
    for (b2Fixture* f : c.fixtures_) {
      f->SetFriction(friction);
      f->SetRestitution(bounciness);
    }
    // Contacts take their friction when they begin; those already touching take it now.
    if (b2Body* body = BodyFor(c))
      for (b2ContactEdge* e = body->GetContactList(); e; e = e->next) {
        b2Contact* ct = e->contact;
        if (ColliderOf(ct->GetFixtureA()) == &c || ColliderOf(ct->GetFixtureB()) == &c) {
          ct->ResetFriction();
          ct->ResetRestitution();
        }
      }
  }

  // --- joints

  void DestroyJoint(Joint2D& j) {
    if (j.joint_) world.DestroyJoint(j.joint_);
    j.joint_ = nullptr;
    j.builtConnected_ = nullptr;
  }

  void BuildJoint(Joint2D& j) {
    DestroyJoint(j);
    Rigidbody2D* own = j.object().GetComponent<Rigidbody2D>();
    Rigidbody2D* connected = j.connectedBody_.get();
    if (!own || !own->body_) {
      if (!own) Log::Warning("joint on \"" + j.object().name() + "\" needs a Rigidbody2D on its object");
      j.needsBuild_ = !own ? false : true;
      return;
    }
    if (!connected && j.wasConnected_) {  // its connected body is gone: the joint lets go
      j.needsBuild_ = false;
      return;
    }
    if (connected && !connected->body_) return;  // made once the connected body exists
    j.needsBuild_ = false;
    b2Body* a = connected ? connected->body_ : anchor;
    b2Body* b = own->body_;
    if (a == b) {
      Log::Error("joint on \"" + j.object().name() + "\" connects its body to itself");
      return;
    }
    b2Vec2 worldAnchor = b->GetWorldPoint(ToB2(j.anchor_));
    if (j.autoConfigureConnectedAnchor_) j.connectedAnchor_ = FromB2(a->GetLocalPoint(worldAnchor));
    b2Vec2 anchorA = ToB2(j.connectedAnchor_), anchorB = ToB2(j.anchor_);
    b2Joint* made = nullptr;
    if (dynamic_cast<HingeJoint2D*>(&j)) {
      b2RevoluteJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.localAnchorA = anchorA;
      def.localAnchorB = anchorB;
      def.referenceAngle = b->GetAngle() - a->GetAngle();
      def.collideConnected = j.enableCollision_;
      made = world.CreateJoint(&def);
    } else if (auto* wheel = dynamic_cast<WheelJoint2D*>(&j)) {
      b2WheelJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.localAnchorA = anchorA;
      def.localAnchorB = anchorB;
      float r = wheel->suspension_.angle * kDeg2Rad;
      def.localAxisA.Set(std::cos(r), std::sin(r));
      def.collideConnected = j.enableCollision_;
      made = world.CreateJoint(&def);
    } else if (auto* slider = dynamic_cast<SliderJoint2D*>(&j)) {
      if (slider->autoConfigureAngle_ && connected) {
        b2Vec2 d = a->GetLocalPoint(b->GetPosition());
        if (d.Length() > 1e-4f) slider->angle_ = std::atan2(d.y, d.x) * kRad2Deg;
      }
      b2PrismaticJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.localAnchorA = anchorA;
      def.localAnchorB = anchorB;
      float r = slider->angle_ * kDeg2Rad;
      def.localAxisA.Set(std::cos(r), std::sin(r));
      def.referenceAngle = b->GetAngle() - a->GetAngle();
      def.collideConnected = j.enableCollision_;
      made = world.CreateJoint(&def);
    } else if (auto* spring = dynamic_cast<SpringJoint2D*>(&j)) {
      if (spring->autoConfigureDistance_)
        spring->distance_ = (a->GetWorldPoint(anchorA) - worldAnchor).Length();
      b2DistanceJointDef def;
      def.bodyA = a;
      def.bodyB = b;
      def.localAnchorA = anchorA;
      def.localAnchorB = anchorB;
      def.length = std::max(spring->distance_, b2_linearSlop);
      def.minLength = def.length;
      def.maxLength = def.length;
      def.collideConnected = j.enableCollision_;
      made = world.CreateJoint(&def);
    }
    if (!made) return;
    made->GetUserData().pointer = reinterpret_cast<uintptr_t>(&j);
    j.joint_ = made;
    j.builtConnected_ = connected;
    j.wasConnected_ = connected != nullptr;
    Tune(j);
  }

  // Motors, limits and springs; springs anew each step, since their stiffness follows the masses.
  static void Tune(Joint2D& j) {
    b2Joint* joint = j.joint_;
    if (!joint) return;
    switch (joint->GetType()) {
      case e_revoluteJoint: {
        auto& h = static_cast<HingeJoint2D&>(j);
        auto* r = static_cast<b2RevoluteJoint*>(joint);
        r->EnableMotor(h.useMotor_);
        r->SetMotorSpeed(h.motor_.motorSpeed * kDeg2Rad);
        r->SetMaxMotorTorque(h.motor_.maxMotorTorque);
        r->EnableLimit(h.useLimits_);
        r->SetLimits(h.limits_.min * kDeg2Rad, std::max(h.limits_.min, h.limits_.max) * kDeg2Rad);
        break;
      }
      case e_wheelJoint: {
        auto& w = static_cast<WheelJoint2D&>(j);
        auto* wj = static_cast<b2WheelJoint*>(joint);
        wj->EnableMotor(w.useMotor_);
        wj->SetMotorSpeed(w.motor_.motorSpeed * kDeg2Rad);
        wj->SetMaxMotorTorque(w.motor_.maxMotorTorque);
        float stiffness, damping;
        Stiffness(w.suspension_.frequency, w.suspension_.dampingRatio, *joint, stiffness, damping);
        wj->SetStiffness(stiffness);
        wj->SetDamping(damping);
        break;
      }
      case e_prismaticJoint: {
        auto& s = static_cast<SliderJoint2D&>(j);
        auto* p = static_cast<b2PrismaticJoint*>(joint);
        p->EnableMotor(s.useMotor_);
        p->SetMotorSpeed(s.motor_.motorSpeed);
        p->SetMaxMotorForce(s.motor_.maxMotorTorque);
        p->EnableLimit(s.useLimits_);
        p->SetLimits(s.limits_.min, std::max(s.limits_.min, s.limits_.max));
        break;
      }
      case e_distanceJoint: {
        auto& s = static_cast<SpringJoint2D&>(j);
        auto* d = static_cast<b2DistanceJoint*>(joint);
        d->SetLength(std::max(s.distance_, b2_linearSlop));
        // A spring pushes and pulls; frequency 0 is a rod.
        d->SetMinLength(s.frequency_ > 0 ? 0.0f : d->GetLength());
        d->SetMaxLength(s.frequency_ > 0 ? FLT_MAX : d->GetLength());
        float stiffness, damping;
        Stiffness(s.frequency_, s.dampingRatio_, *joint, stiffness, damping);
        d->SetStiffness(stiffness);
        d->SetDamping(damping);
        break;
      }
      default:
        break;
    }
  }

  // --- before and after the step

  // Before a step: bodies follow moved transforms, colliders and joints are made or changed,
  // layers and materials taken up. Before a cast (full false) only new colliders are made.
  void Flush(bool full) {
    if (!full && !collidersPending) return;
    collidersPending = false;
    for (size_t i = 0; i < colliders.size(); ++i) {
      Collider2D& c = *colliders[i];
      if (!c.running_) continue;
      Transform& t = c.transform();
      if (c.needsBuild_ || (full && t.poseDirty())) {
        Build(c);
        // The body's own object keeps its mark until the body has followed it.
        if (!c.owner_ || &c.owner_->object() != &c.object()) t.ClearPoseDirty();
      }
      if (!full) continue;
      if (c.builtLayer_ != c.object().layer()) {
        c.builtLayer_ = c.object().layer();
        for (b2Fixture* f : c.fixtures_) f->Refilter();
      }
      const PhysicsMaterial2D* m = c.material_.live.get();
      if (m != c.builtMaterial_ || (m && m->version() != c.builtMaterialVersion_)) ApplyMaterial(c);
    }
    for (Rigidbody2D* rb : bodies)
      if (rb->massDirty_) ApplyMass(*rb);
    if (!full) return;
    for (Rigidbody2D* rb : bodies) {
      // A body switched off keeps the mark and follows when it is switched on.
      if (!rb->body_ || !rb->transform().poseDirty() || !rb->isActiveAndEnabled()) continue;
      rb->transform().ClearPoseDirty();
      Teleport(*rb);
    }
    for (Joint2D* j : joints) {
      if (!j->isActiveAndEnabled()) continue;
      if (j->needsBuild_ || (j->joint_ && j->builtConnected_ != j->connectedBody_.get())) BuildJoint(*j);
      else Tune(*j);
    }
    if (orderDirty) RefreshOrder();
  }

  void AfterStep() {
    for (Rigidbody2D* rb : bodies) {
      // The freeze joint holds x up to the solver's tolerance; the rest is taken out here.
      if (!rb->freezeJoint_ || !rb->body_->IsEnabled()) continue;
      b2Vec2 p = rb->body_->GetPosition();
      if (p.x != rb->frozenX_) rb->body_->SetTransform(b2Vec2(rb->frozenX_, p.y), rb->body_->GetAngle());
    }
    for (Rigidbody2D* rb : writeOrder) {
      b2Body* b = rb->body_;
      if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) continue;
      if (!b->IsAwake() && !rb->hasBodyAbove_) continue;
      rb->transform().SetWorldPoseQuietly(FromB2(b->GetPosition()), Degrees360(b->GetAngle()));
    }
    // Pairs that touched before this step and still do stay, told to those that listen.
    for (Pair& pair : pairs) {
      if (pair.begun) {
        pair.begun = false;
        continue;
      }
      if (!Heard(*pair.a, pair.trigger) && !Heard(*pair.b, pair.trigger)) continue;
      Event e{Kind::Stay, pair.trigger, Ref<Collider2D>(pair.a), Ref<Collider2D>(pair.b), VelocityOf(pair.a), VelocityOf(pair.b)};
      e.firstPoint = points.size();
      if (!pair.trigger)
        for (b2Contact* contact : pair.contacts) AddPoints(contact, pair.a);
      e.pointCount = points.size() - e.firstPoint;
      events.push_back(e);
    }
  }

  // --- dispatch

  static unsigned HookFor(bool trigger) { return trigger ? Component::kTrigger : Component::kContact; }

  static bool Listens(const SceneObject& o, unsigned hook) {
    for (const auto& c : o.components())
      if ((c->hooks() & hook) && c->isActiveAndEnabled()) return true;
    return false;
  }

  // Whether anything on the collider's object or its body's object hears its contacts.
  static bool Heard(const Collider2D& c, bool trigger) {
    unsigned hook = HookFor(trigger);
    return Listens(c.object(), hook) || (c.owner_ && &c.owner_->object() != &c.object() && Listens(c.owner_->object(), hook));
  }

  static void Deliver(Component& c, const Event& e, Collider2D& other, const Collision2D* collision) {
    if (e.trigger) {
      if (e.kind == Kind::Begin) c.OnTriggerBegin(other);
      else if (e.kind == Kind::Stay) c.OnTriggerStay(other);
      else c.OnTriggerEnd(other);
    } else {
      if (e.kind == Kind::Begin) c.OnContactBegin(*collision);
      else if (e.kind == Kind::Stay) c.OnContactStay(*collision);
      else c.OnContactEnd(*collision);
    }
  }

  // Every running component of the object hears it, as long as the object lives.
  static void DeliverTo(SceneObject& object, const Event& e, const Ref<Collider2D>& other, const Collision2D* collision) {
    Ref<SceneObject> alive(&object);
    size_t count = object.components().size();
    for (size_t i = 0; i < count && alive && other; ++i) {
      if (i >= object.components().size()) break;
      Component* c = object.components()[i].get();
      if (!(c->hooks() & HookFor(e.trigger)) || !c->isActiveAndEnabled() || c->destroying() || object.destroying()) continue;
      Deliver(*c, e, *other, collision);
    }
  }

  void Side(const Event& e, const Ref<Collider2D>& own, const Ref<Collider2D>& other, bool flip) {
    if (!own || !other) return;
    Collision2D collision;
    collision.collider = other.get();
    collision.rigidbody = other->attachedRigidbody();
    collision.ownCollider = own.get();
    collision.ownRigidbody = own->attachedRigidbody();
    collision.relativeVelocity = flip ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
    if (e.pointCount) {
      if (flip) {
        flipped.assign(points.begin() + static_cast<std::ptrdiff_t>(e.firstPoint),
                       points.begin() + static_cast<std::ptrdiff_t>(e.firstPoint + e.pointCount));
        for (ContactPoint2D& p : flipped) p.normal = -p.normal;
        collision.contacts = flipped;
      } else {
        collision.contacts = std::span<const ContactPoint2D>(points.data() + e.firstPoint, e.pointCount);
      }
    }
    SceneObject& colliderObject = own->object();
    Rigidbody2D* body = own->attachedRigidbody();
    Ref<SceneObject> bodyObject(body ? &body->object() : nullptr);
    DeliverTo(colliderObject, e, other, &collision);
    if (bodyObject && bodyObject.get() != &colliderObject && own && other) DeliverTo(*bodyObject, e, other, &collision);
  }

  void Dispatch() {
    // Callbacks may end more contacts (by switching things off); those are told in this pass too.
    for (size_t i = 0; i < events.size(); ++i) {
      Event e = events[i];
      Side(e, e.a, e.b, true);
      Side(e, e.b, e.a, false);
    }
    events.clear();
    points.clear();
  }

  // --- casts

  struct Cast {
    Impl* impl;
    uint32_t mask;
    float minDepth, maxDepth;
    bool hitTriggers;
    b2Vec2 from, to;
    RaycastHit2D best;

    bool Accepts(b2Fixture* f) const {
      if (IsReversedChain(f)) return false;  // the forward chain answers for both sides
      Collider2D* c = ColliderOf(f);
      if (!c || (f->IsSensor() && !hitTriggers)) return false;
      int layer = c->object().layer();
      if (layer < 0 || layer > 31 || !(mask & (1u << layer))) return false;
      if (minDepth > -Physics2D::kInfinity || maxDepth < Physics2D::kInfinity) {
        float z = c->transform().position().z;
        if (z < minDepth || z > maxDepth) return false;
      }
      return true;
    }

    // A segment of a chain, hit from either side. Box2D's own test can miss a ray through the
    // point where two segments meet, so the ends get a little slack.
    static bool HitEdge(const b2RayCastInput& in, b2Vec2 v1, b2Vec2 v2, b2RayCastOutput& out) {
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

    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
      auto* proxy = static_cast<b2FixtureProxy*>(impl->world.GetContactManager().m_broadPhase.GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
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
      b2Vec2 point = input.p1 + out.fraction * (input.p2 - input.p1);
      best.collider = ColliderOf(f);
      best.point = FromB2(point);
      best.normal = FromB2(out.normal);
      best.fraction = out.fraction;
      return out.fraction;
    }
  };
};

// ---------------------------------------------------------------- the system

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>(*this)) {}

// The world destroys its objects before its systems, so no component is left to tell.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep(float dt) {
  Impl& m = *impl_;
  m.Flush(true);
  m.world.Step(dt, kVelocityIterations, kPositionIterations);
  m.AfterStep();
  m.Dispatch();
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth) {
  Impl& m = *impl_;
  m.Flush(false);
  Vector2 d = to - from;
  float length = d.Length();
  if (!(length > 1e-6f)) return {};
  if (length > kFarthestCast) {
    to = from + d * (kFarthestCast / length);
    length = kFarthestCast;
  }
  Impl::Cast cast{&m, layerMask, minDepth, maxDepth, queriesHitTriggers_, ToB2(from), ToB2(to), {}};
  b2RayCastInput input{ToB2(from), ToB2(to), 1.0f};
  m.world.GetContactManager().m_broadPhase.RayCast(&cast, input);
  if (cast.best.collider) cast.best.distance = cast.best.fraction * length;
  return cast.best;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers run from 0 to 31");
    return;
  }
  Impl& m = *impl_;
  if (ignore) {
    m.masks[a] &= ~(1u << b);
    m.masks[b] &= ~(1u << a);
  } else {
    m.masks[a] |= 1u << b;
    m.masks[b] |= 1u << a;
  }
  for (Collider2D* c : m.colliders)
    for (b2Fixture* f : c->fixtures_) f->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !(impl_->masks[a] & (1u << b));
}

Vector2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }

std::shared_ptr<PhysicsMaterial2D> PhysicsWorld::Material(const std::string& name) {
  auto& cache = impl_->materials;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::string file = "content/physics/" + name + ".json";
  auto text = Content::ReadText("physics", name, ".json");
  if (!text) {
    Log::Error("physics material \"" + name + "\": no file " + file);
    return nullptr;
  }
  try {
    ReadContext ctx;
    ctx.file = file;
    MaterialFile values;
    ReadFields(SceneBuilder::ParseJson(*text, file), values, ctx);
    auto material = PhysicsMaterial2D::Create(name, values.friction, values.bounciness);
    cache[name] = material;
    return material;
  } catch (const ContentError& e) {
    Log::Error(e.what());
    return nullptr;
  }
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::EnableBody(Rigidbody2D& rb) {
  Impl& m = *impl_;
  if (!rb.physics_) {
    rb.physics_ = this;
    rb.index_ = m.bodies.size();
    m.bodies.push_back(&rb);
  }
  if (!rb.body_) {
    Pose pose = Pose::Of(rb.transform());
    b2BodyDef def;
    def.type = rb.bodyType_ == RigidbodyType2D::Dynamic ? b2_dynamicBody
               : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                            : b2_staticBody;
    def.position = ToB2(pose.position);
    def.angle = pose.radians;
    def.linearVelocity = ToB2(rb.velocity_);
    def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
    def.gravityScale = rb.gravityScale_;
    def.fixedRotation = HasConstraint(rb.constraints_, RigidbodyConstraints2D::FreezeRotation);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = m.world.CreateBody(&def);
    rb.transform().ClearPoseDirty();
    rb.massDirty_ = true;
    m.Freeze(rb);
    m.orderDirty = true;
    // Colliders below may belong to this body now, and joints may wait for it.
    for (Collider2D* c : rb.object().GetComponentsInChildren<Collider2D>(true)) c->needsBuild_ = true;
    for (Joint2D* j : m.joints)
      if (&j->object() == &rb.object() || j->connectedBody_.get() == &rb) j->needsBuild_ = true;
  } else if (rb.transform().poseDirty()) {
    // Moved while switched off: it starts where its transform now is.
    rb.transform().ClearPoseDirty();
    m.Teleport(rb);
  }
  rb.body_->SetEnabled(rb.simulated_);
  m.collidersPending = true;
}

void PhysicsWorld::DisableBody(Rigidbody2D& rb) {
  if (rb.body_) rb.body_->SetEnabled(false);
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
  Impl& m = *impl_;
  if (rb.body_) {
    // Its colliders go to the next body up (or become ground) before the next step.
    std::vector<Collider2D*> owned;
    for (b2Fixture* f = rb.body_->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = ColliderOf(f); c && std::find(owned.begin(), owned.end(), c) == owned.end()) owned.push_back(c);
    for (Collider2D* c : owned) {
      m.DetachCollider(*c);
      c->needsBuild_ = true;
    }
    m.world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    m.collidersPending = true;
  }
  if (rb.physics_) {
    Rigidbody2D* last = m.bodies.back();
    m.bodies[rb.index_] = last;
    last->index_ = rb.index_;
    m.bodies.pop_back();
    rb.physics_ = nullptr;
    m.orderDirty = true;
    // Keep the write order free of the destroyed body until it is rebuilt.
    std::erase(m.writeOrder, &rb);
  }
}

void PhysicsWorld::ApplyBodyType(Rigidbody2D& rb) {
  if (!rb.body_) return;
  rb.body_->SetType(rb.bodyType_ == RigidbodyType2D::Dynamic ? b2_dynamicBody
                    : rb.bodyType_ == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                 : b2_staticBody);
  rb.body_->SetAwake(true);
  impl_->ApplyMass(rb);
}

void PhysicsWorld::ApplyConstraints(Rigidbody2D& rb) {
  if (!rb.body_) return;
  bool fixed = HasConstraint(rb.constraints_, RigidbodyConstraints2D::FreezeRotation);
  if (rb.body_->IsFixedRotation() != fixed) {
    rb.body_->SetFixedRotation(fixed);
    impl_->ApplyMass(rb);
  }
  bool frozen = HasConstraint(rb.constraints_, RigidbodyConstraints2D::FreezePositionX);
  if (frozen != (rb.freezeJoint_ != nullptr)) impl_->Freeze(rb);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider2D& c) {
  Impl& m = *impl_;
  if (!c.physics_) {
    c.physics_ = this;
    c.index_ = m.colliders.size();
    m.colliders.push_back(&c);
    SharedMaterialSetting& setting = c.material_;
    if (!setting.live) {
      if (!setting.name.empty()) {
        setting.live = Material(setting.name);
      } else if (setting.friction || setting.bounciness) {
        setting.live = PhysicsMaterial2D::Create("", setting.friction.value_or(PhysicsMaterial2D::kDefaultFriction),
                                                 setting.bounciness.value_or(0));
      }
    }
  }
  c.running_ = true;
  c.needsBuild_ = true;
  m.collidersPending = true;
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool destroyed) {
  Impl& m = *impl_;
  c.running_ = false;
  m.DetachCollider(c);
  c.needsBuild_ = true;
  if (destroyed && c.physics_) {
    Collider2D* last = m.colliders.back();
    m.colliders[c.index_] = last;
    last->index_ = c.index_;
    m.colliders.pop_back();
    c.physics_ = nullptr;
  }
}

void PhysicsWorld::ColliderChanged(Collider2D& c) {
  c.needsBuild_ = true;
  impl_->collidersPending = true;
}

// ---------------------------------------------------------------- joints

void PhysicsWorld::AddJoint(Joint2D& j) {
  Impl& m = *impl_;
  if (!j.physics_) {
    j.physics_ = this;
    j.index_ = m.joints.size();
    m.joints.push_back(&j);
  }
  j.needsBuild_ = true;
}

void PhysicsWorld::RemoveJoint(Joint2D& j, bool destroyed) {
  Impl& m = *impl_;
  m.DestroyJoint(j);
  j.needsBuild_ = true;
  if (destroyed && j.physics_) {
    Joint2D* last = m.joints.back();
    m.joints[j.index_] = last;
    last->index_ = j.index_;
    m.joints.pop_back();
    j.physics_ = nullptr;
  }
}

void PhysicsWorld::JointChanged(Joint2D& j) { j.needsBuild_ = true; }

Rigidbody2D* PhysicsWorld::OwnerOf(const Collider2D& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody2D* rb : t->object().GetComponents<Rigidbody2D>())
      if (rb->body_) return rb;
  return nullptr;
}

}  // namespace engine
