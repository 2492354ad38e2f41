/*
 * Reduces Box2D's fixture contacts to one begin, stay or end per pair of colliders and delivers
 * these to components later. BeginContact and EndContact keep pairs_ and its index pairIndex_ in
 * step and append to events_ and points_. After a step CollectStays adds the stays, then Dispatch
 * tells both sides of each event and empties the two lists. Events refer to their points by
 * position in points_, so the two lists must be cleared together.
 */
#include "engine/physics/Contacts.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Box2DGlue.h"

namespace engine {
namespace {

// A collider without a body is static ground and counts as standing still.
Vector2 VelocityOf(const Collider2D* c) {
  Rigidbody2D* rb = c->attachedRigidbody();
  return rb ? rb->velocity() : Vector2{};
}

unsigned HookFor(bool trigger) { return trigger ? Component::kTrigger : Component::kContact; }

// The object's flags say at once whether any of its components could hear; only then are they searched.
bool Listens(const SceneObject& o, unsigned hook) {
  if (!(o.hooks() & hook)) return false;
  for (const auto& c : o.components())
    if ((c->hooks() & hook) && c->isActiveAndEnabled()) return true;
  return false;
}

// Whether anything on the collider's object or its body's object hears its contacts.
bool Heard(const Collider2D& c, bool trigger) {
  unsigned hook = HookFor(trigger);
  const Rigidbody2D* owner = c.live().owner;
  // The body's object is searched only if it is a different one, so a collider beside its body is
  // not checked twice.
  return Listens(c.object(), hook) || (owner && &owner->object() != &c.object() && Listens(owner->object(), hook));
}

// Whether a component on the collider's object or its body's object has the hook at all.
bool MayHear(const Collider2D& c, bool trigger) {
  unsigned hook = HookFor(trigger);
  const Rigidbody2D* owner = c.live().owner;
  // Reads the hook flags only and ignores whether components are enabled, so it can say yes where
  // Heard says no.
  return (c.object().hooks() & hook) || (owner && (owner->object().hooks() & hook));
}

}  // namespace

Contacts::Contacts() {
  std::fill(std::begin(masks_), std::end(masks_), 0xFFFFFFFFu);
  for (const auto& [a, b] : Layers::IgnoredPairs()) {
    int la = Layers::NameToLayer(a), lb = Layers::NameToLayer(b);
    // A name that yields a negative index is skipped, as it could be neither a row nor a shift
    // count.
    if (la >= 0 && lb >= 0) SetLayersCollide(la, lb, false);
  }
}

// Keeps the table symmetric, because LayersCollide reads only the row of its first argument.
// Ignoring 3 and 8 clears bit 8 in masks_[3] and bit 3 in masks_[8]. Both layers must lie in 0 to
// 31.
void Contacts::SetLayersCollide(int a, int b, bool collide) {
  if (collide) {
    masks_[a] |= 1u << b;
    masks_[b] |= 1u << a;
  } else {
    masks_[a] &= ~(1u << b);
    masks_[b] &= ~(1u << a);
  }
}

bool Contacts::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  const Collider2D* a = ColliderOf(fa);
  const Collider2D* b = ColliderOf(fb);
  if (!a || !b) return true;
  // Uses the layers noted when the fixtures were built, clamped so that they cannot index past the
  // 32 masks.
  return LayersCollide(std::clamp(a->live().builtLayer, 0, 31), std::clamp(b->live().builtLayer, 0, 31));
}

// --- recording (called by Box2D, inside and outside the step)

// Appends the points of one Box2D contact, with normals from `a`'s side.
void Contacts::AddPoints(b2Contact* contact, const Collider2D* a) {
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  int count = contact->GetManifold()->pointCount;
  Vector2 normal = FromB2(wm.normal);
  // Box2D's normal points from fixture A to fixture B, and either may belong to `a`; after this it
  // points away from `a`.
  if (ColliderOf(contact->GetFixtureA()) != a) normal = -normal;
  for (int i = 0; i < count; ++i) points_.push_back({FromB2(wm.points[i]), normal, wm.separations[i]});
}

void Contacts::Record(Kind kind, const Pair& pair, b2Contact* withPoints) {
  // Velocities are taken now because solving the contact changes them before Dispatch runs. The
  // colliders are held as Ref since they may be gone by then.
  Event e{kind, pair.trigger, Ref<Collider2D>(pair.a), Ref<Collider2D>(pair.b), VelocityOf(pair.a), VelocityOf(pair.b)};
  e.firstPoint = points_.size();
  if (withPoints && !pair.trigger) AddPoints(withPoints, pair.a);
  e.pointCount = points_.size() - e.firstPoint;
  events_.push_back(e);
}

void Contacts::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  // The stored index is the slot the push_back below will fill. KeyOf orders the pointers, so (a,
  // b) and (b, a) find the same pair.
  auto [it, fresh] = pairIndex_.try_emplace(KeyOf(a, b), pairs_.size());
  if (fresh) {
    bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    bool mayHear = MayHear(*a, trigger) || MayHear(*b, trigger);
    mayHearCount_ += mayHear;
    pairs_.push_back({a, b, trigger, mayHear, collected_, {}});
  }
  Pair& pair = pairs_[it->second];
  pair.contacts.push_back(contact);
  // Only the first touching pieces make a begin: a polygon of three pieces landing on a box may
  // report three contacts but is told once.
  if (pair.contacts.size() == 1 && pair.mayHear) Record(Kind::Begin, pair, contact);
}

void Contacts::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  auto it = pairIndex_.find(KeyOf(a, b));
  if (it == pairIndex_.end()) return;
  size_t index = it->second;
  Pair& pair = pairs_[index];
  std::erase(pair.contacts, contact);
  if (!pair.contacts.empty()) return;
  // Asks afresh, since a hook may have been gained after pair.mayHear was set. This must come
  // before the removal below, which overwrites what `pair` refers to.
  if (MayHear(*a, pair.trigger) || MayHear(*b, pair.trigger)) Record(Kind::End, pair, nullptr);
  // Subtracts the stored flag, because that is what was counted.
  mayHearCount_ -= pair.mayHear;
  pairIndex_.erase(it);
  // Fills the gap with the last pair so that no other index shifts. Removing slot 1 of 5 moves
  // pair 4 into slot 1 and corrects its index entry.
  if (index + 1 != pairs_.size()) {
    pairs_[index] = std::move(pairs_.back());
    pairIndex_[KeyOf(pairs_[index].a, pairs_[index].b)] = index;
  }
  pairs_.pop_back();
}

void Contacts::CollectStays() {
  // A pair's colliders keep their bodies while they touch (a collider made anew ends its contacts),
  // so whether either side may hear changes only when an object gains a hook.
  const uint64_t hooks = SceneObject::hooksGained();
  if (hooks != heardAt_) {
    heardAt_ = hooks;
    mayHearCount_ = 0;
    for (Pair& pair : pairs_) {
      pair.mayHear = MayHear(*pair.a, pair.trigger) || MayHear(*pair.b, pair.trigger);
      mayHearCount_ += pair.mayHear;
    }
  }
  // Counts the step even when nobody listens, or begunIn would stop matching. A pair begun while
  // collected_ is 7 is skipped by this call and can get its first stay in the next, as step 8.
  const uint64_t step = collected_++;
  if (mayHearCount_ == 0) return;
  for (Pair& pair : pairs_) {
    if (pair.begunIn == step) continue;  // told as begun in this step
    if (!pair.mayHear || (!Heard(*pair.a, pair.trigger) && !Heard(*pair.b, pair.trigger))) continue;
    Event e{Kind::Stay, pair.trigger, Ref<Collider2D>(pair.a), Ref<Collider2D>(pair.b), VelocityOf(pair.a), VelocityOf(pair.b)};
    e.firstPoint = points_.size();
    if (!pair.trigger)
      for (b2Contact* contact : pair.contacts) AddPoints(contact, pair.a);
    e.pointCount = points_.size() - e.firstPoint;
    events_.push_back(e);
  }
}

// --- dispatch

void Contacts::Deliver(Component& c, const Event& e, Collider2D& other, const Collision2D* collision) {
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
void Contacts::DeliverTo(SceneObject& object, const Event& e, const Ref<Collider2D>& other, const Collision2D* collision) {
  if (!(object.hooks() & HookFor(e.trigger))) return;
  Ref<SceneObject> alive(&object);
  // Components added by a callback lie beyond this count and do not hear the current event; the
  // check in the loop covers a list that shrank.
  size_t count = object.components().size();
  for (size_t i = 0; i < count && alive && other; ++i) {
    if (i >= object.components().size()) break;
    Component* c = object.components()[i].get();
    // Checked for each component in turn, as an earlier callback may have disabled or destroyed
    // things.
    if (!(c->hooks() & HookFor(e.trigger)) || !c->isActiveAndEnabled() || c->destroying() || object.destroying()) continue;
    Deliver(*c, e, *other, collision);
  }
}

void Contacts::Side(const Event& e, const Ref<Collider2D>& own, const Ref<Collider2D>& other, bool flip) {
  if (!own || !other) return;
  Collision2D collision;
  collision.collider = other.get();
  collision.rigidbody = other->attachedRigidbody();
  collision.ownCollider = own.get();
  collision.ownRigidbody = own->attachedRigidbody();
  // Other minus own, where flip means the receiver is side a. If a moves at (3, 0) and b rests, a
  // is told (-3, 0) and b (3, 0).
  collision.relativeVelocity = flip ? e.velocityB - e.velocityA : e.velocityA - e.velocityB;
  if (e.pointCount) {
    if (flip) {
      // Turns the normals in a scratch copy, because side b still needs the stored ones.
      flipped_.assign(points_.begin() + static_cast<std::ptrdiff_t>(e.firstPoint),
                      points_.begin() + static_cast<std::ptrdiff_t>(e.firstPoint + e.pointCount));
      for (ContactPoint2D& p : flipped_) p.normal = -p.normal;
      collision.contacts = flipped_;
    } else {
      collision.contacts = std::span<const ContactPoint2D>(points_.data() + e.firstPoint, e.pointCount);
    }
  }
  SceneObject& colliderObject = own->object();
  Rigidbody2D* body = own->attachedRigidbody();
  // Taken before the first delivery, whose callbacks may destroy the body or its object.
  Ref<SceneObject> bodyObject(body ? &body->object() : nullptr);
  DeliverTo(colliderObject, e, other, &collision);
  if (bodyObject && bodyObject.get() != &colliderObject && own && other) DeliverTo(*bodyObject, e, other, &collision);
}

void Contacts::Dispatch() {
  // Callbacks may end more contacts (by switching things off); those are told in this pass too.
  for (size_t i = 0; i < events_.size(); ++i) {
    // A copy, because a callback that ends a contact can grow events_ and move its elements.
    Event e = events_[i];
    Side(e, e.a, e.b, true);
    Side(e, e.b, e.a, false);
  }
  events_.clear();
  points_.clear();
}

}  // namespace engine
