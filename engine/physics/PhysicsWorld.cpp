#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <map>

#include "engine/core/Log.h"
#include "engine/physics/Box2DGlue.h"
#include "engine/physics/CastCache.h"
#include "engine/physics/Contacts.h"
#include "engine/physics/Fixtures.h"
#include "engine/physics/RayCast.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
// Box2D switches a proxy off by walking every proxy made or moved since its last search for new
// pairs. A race's set-up builds its level's colliders (its casts ask for them) and then switches
// most of them off, so with many objects that walk made the set-up grow with their square. Past
// this many proxies waiting, the pairs are found before a collider goes: the contacts of such a
// level begin in another order, while every level of the game's size keeps its own.
constexpr size_t kMostWaitingProxies = 1 << 16;

// The broad-phase proxies of the fixtures (one for each child of a chain).
size_t ProxiesOf(const std::vector<b2Fixture*>& fixtures) {
  size_t n = 0;
  for (const b2Fixture* f : fixtures) n += static_cast<size_t>(f->GetShape()->GetChildCount());
  return n;
}

// How many ancestors the body's object has, and whether one of them carries a body.
void Ancestry(const Rigidbody2D& rb, int& depth, bool& bodyAbove) {
  depth = 0;
  bodyAbove = false;
  for (const Transform* t = rb.transform().parent(); t; t = t->parent()) {
    ++depth;
    for (Rigidbody2D* other : t->object().GetComponents<Rigidbody2D>()) bodyAbove = bodyAbove || other->live().body;
  }
}

// The body's mass as its component says, spread as its colliders' shapes are. The joints on the
// body are told (a spring's stiffness follows the masses).
template <class TellJoint>
void ApplyMass(Rigidbody2D& rb, TellJoint&& tell) {
  rb.live().massDirty = false;
  b2Body* body = rb.live().body;
  if (!body) return;
  for (b2JointEdge* e = body->GetJointList(); e; e = e->next)
    if (Joint2D* j = JointOf(e->joint)) tell(*j);
  if (body->GetType() != b2_dynamicBody) return;
  b2MassData data = MassFor(*body, MassInRange(rb, rb.mass()));
  body->SetMassData(&data);
}

// Whether the collider's fixtures lie on a static body (the ground among them).
bool OnStatic(const Collider2D& c) {
  const auto& fixtures = c.live().fixtures;
  return !fixtures.empty() && fixtures.front()->GetBody()->GetType() == b2_staticBody;
}

// Whether casts can meet the collider's static fixtures (those of a body switched off meet none).
bool CastsMeetStatic(const Collider2D& c) { return OnStatic(c) && c.live().fixtures.front()->GetBody()->IsEnabled(); }

// Remembered casts that may meet the collider's static fixtures go.
void ForgetCastsNear(CastCache& casts, const Collider2D& c) {
  if (!CastsMeetStatic(c)) return;
  for (const b2Fixture* f : c.live().fixtures) casts.ForgetNear(*f);
}

// The collider's static fixtures are about to go (true) or were made: the casts near them are
// forgotten and the casts' grid of static fixtures follows.
void StaticFixturesChange(CastCache& casts, const Collider2D& c, bool going) {
  if (!CastsMeetStatic(c)) return;
  for (b2Fixture* f : c.live().fixtures) {
    casts.ForgetNear(*f);
    if (going) casts.StaticGoing(*f);
    else casts.StaticMade(*f);
  }
}

// Takes a component out of the world's list of its kind (the last one takes its place).
template <class T>
void Unlist(std::vector<T*>& list, T& item) {
  auto& live = item.live();
  T* last = list.back();
  list[live.index] = last;
  last->live().index = live.index;
  list.pop_back();
  live.physics = nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the state behind the system

struct PhysicsWorld::Impl : b2DestructionListener, Transform::Watcher {
  Impl() : world(b2Vec2(0, -9.81f)) {
    world.SetContactListener(&contacts);
    world.SetContactFilter(&contacts);
    world.SetDestructionListener(this);
    b2BodyDef def;
    anchor = world.CreateBody(&def);
  }

  Contacts contacts;  // before the world, which reports to it until it goes
  b2World world;
  CastCache casts;
  GroundBodies ground{world};  // carry the colliders without a rigid body
  b2Body* anchor;  // what joints without a connected body hold on to (joined bodies never collide)
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  std::vector<Joint2D*> joints;
  // The joints to look at before the next step: made, changed, let go of, waiting for their bodies
  // or switched off, a value or a body's mass changed. The others are left alone.
  std::vector<Joint2D*> jointsToVisit;
  // The bodies whose poses go to their transforms after a step, parents before children, with
  // what the loop asks of each kept at hand: most bodies of a level lie asleep, and finding that
  // out through each one's component and record missed the cache twice a body.
  struct Written {
    b2Body* body;
    Rigidbody2D* rb;
    bool bodyAbove;
    bool frozen;  // held along x by a freeze joint
  };
  std::vector<Written> writeOrder;
  bool orderDirty = true;
  bool freezesChanged = false;  // a freeze joint was made or went: the write order's marks follow
  // What changed since the last step: only these are looked at before the next one.
  std::vector<Collider2D*> pendingColliders;
  std::vector<Rigidbody2D*> pendingBodies;
  bool collidersPending = false;  // a pending collider waits to be made (casts make it first)
  size_t waitingProxies = 0;      // proxies made since the last step, about (see kMostWaitingProxies)
  bool typesChanged = false;      // a body changed its type: joints may have no dynamic body left
  // The materials the colliders were built with, and the version each was at.
  struct WatchedMaterial {
    std::weak_ptr<PhysicsMaterial2D> material;
    const PhysicsMaterial2D* raw;
    unsigned version;
  };
  std::vector<WatchedMaterial> watchedMaterials;
  std::map<std::string, std::shared_ptr<PhysicsMaterial2D>> materials;

  void SayGoodbye(b2Joint* joint) override {
    if (Joint2D* j = JointOf(joint)) {
      j->live().joint = nullptr;
      j->live().needsBuild = true;
      Visit(*j);
    } else if (Rigidbody2D* rb = FrozenBodyOf(joint)) {
      rb->live().freezeJoint = nullptr;
      freezesChanged = true;
    }
  }

  void SayGoodbye(b2Fixture* fixture) override {
    if (Collider2D* c = ColliderOf(fixture)) std::erase(c->live().fixtures, fixture);
  }

  // A watched transform moved (or its object's layer changed): its bodies and colliders are
  // looked at before the next step.
  void TransformChanged(Transform& t) override {
    for (const auto& component : t.object().components()) {
      if (auto* c = dynamic_cast<Collider2D*>(component.get())) {
        if (OnStatic(*c)) {
          ForgetCastsNear(casts, *c);
          casts.SetStaticPending(true);
        }
        Queue(*c);
      } else if (auto* rb = dynamic_cast<Rigidbody2D*>(component.get())) Queue(*rb);
    }
  }

  // Puts a component of this world on one of the lists looked at before the next step, once.
  template <class T>
  static void ListOnce(T& item, bool& listed, std::vector<T*>& list) {
    if (listed || !item.live().physics) return;
    listed = true;
    list.push_back(&item);
  }

  void Queue(Collider2D& c) {
    if (c.live().needsBuild) collidersPending = true;
    ListOnce(c, c.live().queued, pendingColliders);
  }

  void Visit(Joint2D& j) { ListOnce(j, j.live().listed, jointsToVisit); }

  void ApplyMass(Rigidbody2D& rb) {
    engine::ApplyMass(rb, [this](Joint2D& j) { Visit(j); });
  }

  void Queue(Rigidbody2D& rb) { ListOnce(rb, rb.live().queued, pendingBodies); }

  // Before proxies go: with too many waiting, Box2D finds their pairs first.
  void PairUpIfCrowded() {
    if (waitingProxies <= kMostWaitingProxies) return;
    waitingProxies = 0;
    const_cast<b2ContactManager&>(world.GetContactManager()).FindNewContacts();
  }

  void Rebuild(Collider2D& c) {
    c.live().needsBuild = true;
    Queue(c);
  }

  void Watch(const std::shared_ptr<PhysicsMaterial2D>& m) {
    if (!m) return;
    for (const WatchedMaterial& w : watchedMaterials)
      if (w.raw == m.get() && !w.material.expired()) return;
    watchedMaterials.push_back({m, m.get(), m->version()});
  }

  // Colliders whose material's values changed take them.
  void CheckMaterials() {
    std::erase_if(watchedMaterials, [](const WatchedMaterial& w) { return w.material.expired(); });
    for (WatchedMaterial& w : watchedMaterials) {
      if (w.raw->version() == w.version) continue;
      w.version = w.raw->version();
      for (Collider2D* c : colliders)
        if (c->live().builtMaterial == w.raw) Queue(*c);
    }
  }

  // --- bodies

  void Freeze(Rigidbody2D& rb) {
    Rigidbody2D::Live& live = rb.live();
    if (live.freezeJoint) world.DestroyJoint(live.freezeJoint);
    live.freezeJoint = nullptr;
    freezesChanged = true;
    if (!HasConstraint(rb.constraints(), RigidbodyConstraints2D::FreezePositionX)) return;
    // A wheel joint to the world along y: the body keeps its x but moves up and down and turns,
    // and the solver knows it, so whatever hangs on the body is held too.
    b2WheelJointDef def;
    def.Initialize(anchor, live.body, live.body->GetPosition(), b2Vec2(0, 1));
    def.stiffness = 0;
    def.damping = 0;
    def.userData.pointer = FreezeTag(&rb);
    live.freezeJoint = world.CreateJoint(&def);
    live.frozenX = live.body->GetPosition().x;
  }

  void Teleport(Rigidbody2D& rb) {
    Rigidbody2D::Live& live = rb.live();
    Pose pose = PoseInWorld(rb);
    if (live.body->GetType() == b2_staticBody) casts.StaticChanged();
    casts.BodiesMoved();
    live.body->SetTransform(ToB2(pose.position), pose.radians);
    live.body->SetAwake(true);
    if (live.freezeJoint) Freeze(rb);
    // A body moved under another parent is written back in another place of the order.
    int depth;
    bool above;
    Ancestry(rb, depth, above);
    if (depth != live.depth || above != live.hasBodyAbove) orderDirty = true;
  }

  void RefreshOrder() {
    orderDirty = false;
    for (Rigidbody2D* rb : bodies) Ancestry(*rb, rb->live().depth, rb->live().hasBodyAbove);
    std::vector<Rigidbody2D*> sorted = bodies;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Rigidbody2D* x, const Rigidbody2D* y) { return x->live().depth < y->live().depth; });
    writeOrder.clear();
    for (Rigidbody2D* rb : sorted)
      if (rb->live().body) writeOrder.push_back({rb->live().body, rb, rb->live().hasBodyAbove, false});
    MarkFrozen();
  }

  void MarkFrozen() {
    freezesChanged = false;
    for (Written& w : writeOrder) w.frozen = w.rb->live().freezeJoint != nullptr;
  }

  // --- before and after the step

  void BuildCollider(Collider2D& c) {
    Collider2D::Live& live = c.live();
    Rigidbody2D* before = live.owner;
    StaticFixturesChange(casts, c, true);
    BuildFixtures(c, OwnerOf(c), ground);
    StaticFixturesChange(casts, c, false);
    if (!live.fixtures.empty() && live.fixtures.front()->GetBody()->IsEnabled()) waitingProxies += ProxiesOf(live.fixtures);
    casts.BodiesMoved();
    // The bodies that lost or gained fixtures take their mass anew.
    if (before) Queue(*before);
    if (live.owner) Queue(*live.owner);
    Watch(c.sharedMaterial());
    // The body's own object keeps its mark until the body has followed it.
    if (!live.owner || &live.owner->object() != &c.object()) c.transform().ClearPoseDirty();
  }

  // Before a step: bodies follow moved transforms, colliders and joints are made or changed,
  // layers and materials taken up. Before a cast (full false) only new colliders are made.
  void Flush(bool full) {
    if (!full) {
      if (!collidersPending) return;
      collidersPending = false;
      for (size_t i = 0; i < pendingColliders.size(); ++i) {
        Collider2D& c = *pendingColliders[i];
        if (c.live().running && c.live().needsBuild) BuildCollider(c);
      }
      for (Rigidbody2D* rb : pendingBodies)
        if (rb->live().massDirty) ApplyMass(*rb);
      return;
    }
    collidersPending = false;
    CheckMaterials();
    // Building may queue more (a collider's body); those are taken in this pass too.
    for (size_t i = 0; i < pendingColliders.size(); ++i) {
      Collider2D& c = *pendingColliders[i];
      Collider2D::Live& live = c.live();
      live.queued = false;
      if (!live.running) continue;
      if (live.needsBuild || c.transform().poseDirty()) BuildCollider(c);
      if (live.builtLayer != c.object().layer()) {
        live.builtLayer = c.object().layer();
        for (b2Fixture* f : live.fixtures) f->Refilter();
      }
      const PhysicsMaterial2D* m = c.sharedMaterial().get();
      if (m != live.builtMaterial || (m && m->version() != live.builtMaterialVersion)) {
        ApplyMaterial(c);
        Watch(c.sharedMaterial());
      }
    }
    pendingColliders.clear();
    casts.SetStaticPending(false);  // the static colliders that moved have followed
    for (size_t i = 0; i < pendingBodies.size(); ++i) {
      Rigidbody2D* rb = pendingBodies[i];
      Rigidbody2D::Live& live = rb->live();
      live.queued = false;
      if (live.massDirty) ApplyMass(*rb);
      // A body switched off keeps the mark and follows when it is switched on.
      if (!live.body || !rb->transform().poseDirty() || !rb->isActiveAndEnabled()) continue;
      rb->transform().ClearPoseDirty();
      Teleport(*rb);
    }
    pendingBodies.clear();
    if (typesChanged)
      for (Joint2D* j : joints) Visit(*j);
    // In the order of the world's list, as every joint was once looked at: joints made anew in
    // one step join Box2D's solver in that order.
    std::sort(jointsToVisit.begin(), jointsToVisit.end(),
              [](const Joint2D* x, const Joint2D* y) { return x->live().index < y->live().index; });
    size_t kept = 0, count = jointsToVisit.size();
    for (size_t i = 0; i < count; ++i) {
      Joint2D* j = jointsToVisit[i];
      Joint2D::Live& live = j->live();
      if (j->isActiveAndEnabled()) {
        // A joint whose bodies have both stopped being dynamic is let go of (Build holds it still).
        bool idle = typesChanged && live.joint && live.joint->GetBodyA()->GetType() != b2_dynamicBody &&
                    live.joint->GetBodyB()->GetType() != b2_dynamicBody;
        if (live.needsBuild || (live.joint && (live.builtConnected != j->connectedBody() || idle))) j->Build(world, *anchor);
        else live.tuneAgain = j->Tune();
      }
      // Switched off, waiting for its bodies or with a value still to give: looked at again.
      if (!j->isActiveAndEnabled() || live.needsBuild || live.tuneAgain) jointsToVisit[kept++] = j;
      else live.listed = false;
    }
    // Joints told of while these were looked at wait for the next step.
    jointsToVisit.erase(jointsToVisit.begin() + static_cast<std::ptrdiff_t>(kept),
                        jointsToVisit.begin() + static_cast<std::ptrdiff_t>(count));
    typesChanged = false;
    if (orderDirty) RefreshOrder();
    else if (freezesChanged) MarkFrozen();
  }

  void AfterStep() {
    for (const Written& w : writeOrder) {
      b2Body* b = w.body;
      if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
      // The freeze joint holds x up to the solver's tolerance; the rest is taken out here.
      if (w.frozen) {
        const Rigidbody2D::Live& live = w.rb->live();
        if (live.freezeJoint && b->GetPosition().x != live.frozenX)
          b->SetTransform(b2Vec2(live.frozenX, b->GetPosition().y), b->GetAngle());
      }
      if (!b->IsAwake() && !w.bodyAbove) continue;
      w.rb->transform().SetWorldPoseQuietly(FromB2(b->GetPosition()), Degrees360(b->GetAngle()));
    }
    contacts.CollectStays();
  }

  // Takes a component out of the world's lists.
  template <class T>
  void Forget(std::vector<T*>& list, std::vector<T*>& pending, T& item) {
    if (item.live().queued) {
      std::erase(pending, &item);
      item.live().queued = false;
    }
    Unlist(list, item);
  }
};

// ---------------------------------------------------------------- the system

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}

// The world destroys its objects before its systems, so no component is left to tell.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::OnPhysicsStep(float dt) {
  Impl& m = *impl_;
  m.Flush(true);
  m.world.Step(dt, kVelocityIterations, kPositionIterations);
  m.waitingProxies = 0;  // the step finds the pairs of all that waited
  m.AfterStep();
  m.casts.AfterStep();
  m.contacts.Dispatch();
}

RaycastHit2D PhysicsWorld::Raycast(Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth) {
  impl_->Flush(false);
  return impl_->casts.Cast(impl_->world, from, to, layerMask, minDepth, maxDepth, queriesHitTriggers_);
}

uint64_t PhysicsWorld::castVersion() {
  impl_->Flush(false);
  return impl_->casts.version() * 2 + (queriesHitTriggers_ ? 1 : 0);
}

bool PhysicsWorld::MovingWithin(Rect area) {
  impl_->Flush(false);
  return impl_->casts.MovingWithin(impl_->world, {{area.x, area.y}, {area.xMax(), area.yMax()}});
}

RaycastHit2D PhysicsWorld::RaycastThroughBroadPhase(Vector2 from, Vector2 to, uint32_t layerMask, float minDepth,
                                                    float maxDepth) {
  impl_->Flush(false);
  return CastRay(impl_->world, from, to, layerMask, minDepth, maxDepth, queriesHitTriggers_);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Error("IgnoreLayerCollision: layers run from 0 to 31");
    return;
  }
  impl_->contacts.SetLayersCollide(a, b, !ignore);
  for (Collider2D* c : impl_->colliders)
    for (b2Fixture* f : c->live().fixtures) f->Refilter();
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !impl_->contacts.LayersCollide(a, b);
}

Vector2 PhysicsWorld::gravity() const { return FromB2(impl_->world.GetGravity()); }
void PhysicsWorld::SetGravity(Vector2 gravity) { impl_->world.SetGravity(ToB2(gravity)); }

std::shared_ptr<PhysicsMaterial2D> PhysicsWorld::Material(const std::string& name) {
  auto& cache = impl_->materials;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  auto material = PhysicsMaterial2D::Load(name);
  if (material) cache[name] = material;
  return material;
}

// ---------------------------------------------------------------- bodies

void PhysicsWorld::EnableBody(Rigidbody2D& rb) {
  Impl& m = *impl_;
  Rigidbody2D::Live& live = rb.live();
  if (!live.physics) {
    live.physics = this;
    live.index = m.bodies.size();
    m.bodies.push_back(&rb);
    rb.transform().SetWatcher(&m);
  }
  if (!live.body) {
    Pose pose = PoseInWorld(rb);
    b2BodyDef def;
    def.type = ToB2(rb.bodyType());
    def.position = ToB2(pose.position);
    def.angle = pose.radians;
    def.linearVelocity = ToB2(rb.velocity());
    def.angularVelocity = rb.angularVelocity() * kDeg2Rad;
    def.gravityScale = rb.gravityScale();
    def.fixedRotation = HasConstraint(rb.constraints(), RigidbodyConstraints2D::FreezeRotation);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    live.body = m.world.CreateBody(&def);
    rb.transform().ClearPoseDirty();
    live.massDirty = true;
    m.Queue(rb);
    m.Freeze(rb);
    m.orderDirty = true;
    // Colliders below may belong to this body now, and joints may wait for it.
    for (Collider2D* c : rb.object().GetComponentsInChildren<Collider2D>(true)) m.Rebuild(*c);
    for (Joint2D* j : m.joints)
      if (&j->object() == &rb.object() || j->connectedBody() == &rb) {
        j->live().needsBuild = true;
        m.Visit(*j);
      }
  } else if (rb.transform().poseDirty()) {
    // Moved while switched off: it starts where its transform now is.
    rb.transform().ClearPoseDirty();
    m.Teleport(rb);
  }
  ApplySimulated(rb, rb.simulated());
  m.collidersPending = true;
}

void PhysicsWorld::DisableBody(Rigidbody2D& rb) { ApplySimulated(rb, false); }

void PhysicsWorld::ApplySimulated(Rigidbody2D& rb, bool simulated) {
  b2Body* body = rb.live().body;
  if (!body || body->IsEnabled() == simulated) return;
  if (body->GetType() == b2_staticBody) impl_->casts.StaticChanged();
  impl_->casts.BodiesMoved();
  if (!simulated) impl_->PairUpIfCrowded();
  body->SetEnabled(simulated);
  if (simulated)
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
      impl_->waitingProxies += static_cast<size_t>(f->GetShape()->GetChildCount());
}

void PhysicsWorld::DestroyBody(Rigidbody2D& rb) {
  Impl& m = *impl_;
  Rigidbody2D::Live& live = rb.live();
  if (live.body) {
    if (live.body->GetType() == b2_staticBody) m.casts.StaticChanged();
    m.casts.BodiesMoved();
    m.PairUpIfCrowded();
    // Its colliders go to the next body up (or become ground) before the next step.
    std::vector<Collider2D*> owned;
    for (b2Fixture* f = live.body->GetFixtureList(); f; f = f->GetNext())
      if (Collider2D* c = ColliderOf(f); c && std::find(owned.begin(), owned.end(), c) == owned.end()) owned.push_back(c);
    for (Collider2D* c : owned) {
      DetachFixtures(*c, m.ground);
      m.Rebuild(*c);
    }
    m.world.DestroyBody(live.body);
    live.body = nullptr;
    m.collidersPending = true;
    // The write order is made again before the next step's poses are written; until then it
    // holds no body (finding this one in it cost a walk through all of them).
    m.writeOrder.clear();
    m.orderDirty = true;
  }
  if (live.physics) {
    m.Forget(m.bodies, m.pendingBodies, rb);
    m.orderDirty = true;
  }
}

void PhysicsWorld::ApplyBodyType(Rigidbody2D& rb) {
  b2Body* body = rb.live().body;
  if (!body) return;
  impl_->casts.StaticChanged();
  impl_->casts.BodiesMoved();
  impl_->typesChanged = true;
  body->SetType(ToB2(rb.bodyType()));
  body->SetAwake(true);
  impl_->ApplyMass(rb);
}

void PhysicsWorld::ApplyConstraints(Rigidbody2D& rb) {
  b2Body* body = rb.live().body;
  if (!body) return;
  bool fixed = HasConstraint(rb.constraints(), RigidbodyConstraints2D::FreezeRotation);
  if (body->IsFixedRotation() != fixed) {
    body->SetFixedRotation(fixed);
    impl_->ApplyMass(rb);
  }
  bool frozen = HasConstraint(rb.constraints(), RigidbodyConstraints2D::FreezePositionX);
  if (frozen != (rb.live().freezeJoint != nullptr)) impl_->Freeze(rb);
}

// ---------------------------------------------------------------- colliders

void PhysicsWorld::AddCollider(Collider2D& c) {
  Impl& m = *impl_;
  Collider2D::Live& live = c.live();
  if (!live.physics) {
    live.physics = this;
    live.index = m.colliders.size();
    m.colliders.push_back(&c);
    c.transform().SetWatcher(&m);
  }
  live.running = true;
  m.Rebuild(c);
}

void PhysicsWorld::RemoveCollider(Collider2D& c, bool destroyed) {
  Impl& m = *impl_;
  Collider2D::Live& live = c.live();
  live.running = false;
  if (live.owner) m.Queue(*live.owner);  // its mass without this collider
  StaticFixturesChange(m.casts, c, true);
  m.casts.BodiesMoved();
  if (!live.fixtures.empty()) m.PairUpIfCrowded();
  DetachFixtures(c, m.ground);
  live.needsBuild = true;
  if (destroyed && live.physics) m.Forget(m.colliders, m.pendingColliders, c);
}

void PhysicsWorld::ColliderChanged(Collider2D& c) { impl_->Rebuild(c); }

void PhysicsWorld::ColliderMaterialChanged(Collider2D& c) { impl_->Queue(c); }

void PhysicsWorld::BodyMassChanged(Rigidbody2D& rb) { impl_->Queue(rb); }

// ---------------------------------------------------------------- joints

void PhysicsWorld::AddJoint(Joint2D& j) {
  Impl& m = *impl_;
  Joint2D::Live& live = j.live();
  if (!live.physics) {
    live.physics = this;
    live.index = m.joints.size();
    m.joints.push_back(&j);
  }
  live.needsBuild = true;
  m.Visit(j);
}

void PhysicsWorld::RemoveJoint(Joint2D& j, bool destroyed) {
  Impl& m = *impl_;
  j.Release(m.world);
  j.live().needsBuild = true;
  if (destroyed && j.live().physics) {
    if (j.live().listed) {
      std::erase(m.jointsToVisit, &j);
      j.live().listed = false;
    }
    Unlist(m.joints, j);
  } else {
    m.Visit(j);
  }
}

void PhysicsWorld::JointChanged(Joint2D& j) {
  j.live().needsBuild = true;
  impl_->Visit(j);
}

void PhysicsWorld::JointValuesChanged(Joint2D& j) { impl_->Visit(j); }

Rigidbody2D* PhysicsWorld::OwnerOf(const Collider2D& c) {
  for (const Transform* t = &c.transform(); t; t = t->parent())
    for (Rigidbody2D* rb : t->object().GetComponents<Rigidbody2D>())
      if (rb->live().body) return rb;
  return nullptr;
}

}  // namespace engine
