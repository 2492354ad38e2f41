#pragma once
// What the physics files share over Box2D (not for game code): conversions between our values and
// Box2D's, poses, the tags that lead from a Box2D fixture or joint back to its component, and the
// physics world's record on each component.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

class PhysicsWorld;

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(b2Vec2 v) { return {v.x, v.y}; }

/// An angle in radians as degrees in [0, 360).
inline float Degrees360(float radians) {
  float d = radians * kRad2Deg;
  // fmod gives back an angle within a turn as it is (and is slow): most bodies have not turned that far.
  if (d >= 0 && d < 360.0f) return d;
  if (d < 0 && d > -360.0f) return d + 360.0f;
  float m;
  if (std::fabs(d) < 16777216.0f) {
    // A wheel's many turns: fmod's remainder, bit for bit, in doubles. Below 2^24 a float less its
    // whole turns is exact, and the quotient lies too far from a whole number, unless it is one, to
    // round onto it.
    double x = d;
    double r = x - 360.0 * std::trunc(x / 360.0);
    m = r == 0 ? std::copysign(0.0f, d) : static_cast<float>(r);
  } else {
    m = std::fmod(d, 360.0f);
  }
  return m < 0 ? m + 360.0f : m;
}

inline b2BodyType ToB2(RigidbodyType2D type) {
  return type == RigidbodyType2D::Dynamic ? b2_dynamicBody : type == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_staticBody;
}

/// The transform chain of an object as one 2D affine map (scale included), as TransformPoint does it.
struct Affine {
  float m00 = 1, m01 = 0, m10 = 0, m11 = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {m00 * p.x + m01 * p.y + tx, m10 * p.x + m11 * p.y + ty}; }
  float MaxScale() const { return std::max(std::hypot(m00, m10), std::hypot(m01, m11)); }
};

inline Affine Compose(const Affine& p, const Affine& l) {
  return {p.m00 * l.m00 + p.m01 * l.m10, p.m00 * l.m01 + p.m01 * l.m11,
          p.m10 * l.m00 + p.m11 * l.m10, p.m10 * l.m01 + p.m11 * l.m11,
          p.m00 * l.tx + p.m01 * l.ty + p.tx, p.m10 * l.tx + p.m11 * l.ty + p.ty};
}

inline Affine LocalMatrix(const Transform& t) {
  float r = t.localRotation() * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  Vector3 sc = t.localScale(), p = t.localPosition();
  return {c * sc.x, -s * sc.y, s * sc.x, c * sc.y, p.x, p.y};
}

inline Affine WorldMatrix(const Transform& t) {
  Affine local = LocalMatrix(t);
  return t.parent() ? Compose(WorldMatrix(*t.parent()), local) : local;
}

/// From the space of `t` to the frame of the body on `bodyObject` (an ancestor of t or t itself),
/// without going through world space: a shape far from the origin keeps its size exactly. The
/// body's frame is rigid; scale in the body object's chain applies to the shapes.
inline Affine BodyMatrix(const Transform& t, const Transform& bodyObject) {
  Affine m;
  for (const Transform* x = &t; x != &bodyObject; x = x->parent()) m = Compose(LocalMatrix(*x), m);
  bool scaled = false;
  for (const Transform* x = &bodyObject; x; x = x->parent()) {
    Vector3 sc = x->localScale();
    scaled = scaled || sc.x != 1 || sc.y != 1;
  }
  if (!scaled) return m;
  // The chain's scale, seen in the body's frame: its world map turned back by its rotation.
  Affine world = WorldMatrix(bodyObject);
  float r = -bodyObject.rotation() * kDeg2Rad;
  float c = std::cos(r), s = std::sin(r);
  Affine unturn{c * world.m00 - s * world.m10, c * world.m01 - s * world.m11,
                s * world.m00 + c * world.m10, s * world.m01 + c * world.m11, 0, 0};
  return Compose(unturn, m);
}

/// A rigid pose (no scale): where a body is.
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

// Box2D asserts on a place that is not finite and has no precision left far out: the world ends
// here, in metres from the origin either way.
constexpr float kWorldLimit = 1e6f;
inline std::string WorldRange() { return "range of " + std::to_string(static_cast<long>(kWorldLimit)) + " either way"; }
inline bool InWorld(Vector2 p) { return std::abs(p.x) <= kWorldLimit && std::abs(p.y) <= kWorldLimit; }  // NaN is not

// Box2D's contact and time-of-impact steps lose all precision (and may not end) with a body
// millions of times heavier than the rest: masses end here, in kilograms.
constexpr float kHeaviestBody = 1e6f;

/// The mass a body is given: one above the range (or not a number) is an error naming the object,
/// and the body takes the heaviest mass there is (1 kg for one that is not a number).
inline float MassInRange(const Component& c, float kilograms) {
  if (kilograms <= kHeaviestBody) return kilograms;  // false for NaN
  const float kept = std::isnan(kilograms) ? 1.0f : kHeaviestBody;
  Log::Error("physics: \"" + c.object().name() + "\" has a mass of " + Text::FormatFloat(kilograms) +
             " kg, outside the range of 0 … " + Text::FormatFloat(kHeaviestBody) + " kg; its body takes " +
             Text::FormatFloat(kept) + " kg");
  return kept;
}

/// The pose a body is made or moved at: one outside the world is an error naming the object, and
/// the body stays at the nearest place inside (the origin for a coordinate that is not a number).
inline Pose PoseInWorld(const Component& c) {
  Pose pose = Pose::Of(c.transform());
  if (InWorld(pose.position) && std::isfinite(pose.radians)) return pose;
  Log::Error("physics: \"" + c.object().name() + "\" is at (" + Text::FormatFloat(pose.position.x) + ", " +
             Text::FormatFloat(pose.position.y) + "), outside the world's " + WorldRange() + "; its body stays inside");
  auto inside = [](float v) { return std::isnan(v) ? 0.0f : std::clamp(v, -kWorldLimit, kWorldLimit); };
  return {{inside(pose.position.x), inside(pose.position.y)}, std::isfinite(pose.radians) ? pose.radians : 0.0f};
}

// Fixtures carry their collider; the second (reversed) chain of an edge collider is marked.
inline uintptr_t FixtureTag(Collider2D* c, bool reversed) { return reinterpret_cast<uintptr_t>(c) | (reversed ? 1u : 0u); }
inline Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer & ~uintptr_t{1});
}
inline bool IsReversedChain(b2Fixture* f) { return (f->GetUserData().pointer & 1u) != 0; }

// Joints carry their component; a body's freeze joint carries the body, marked.
inline uintptr_t JointTag(Joint2D* j) { return reinterpret_cast<uintptr_t>(j); }
inline uintptr_t FreezeTag(Rigidbody2D* rb) { return reinterpret_cast<uintptr_t>(rb) | 1u; }
inline Joint2D* JointOf(b2Joint* j) {
  uintptr_t p = j->GetUserData().pointer;
  return (p & 1u) ? nullptr : reinterpret_cast<Joint2D*>(p);
}
inline Rigidbody2D* FrozenBodyOf(b2Joint* j) {
  uintptr_t p = j->GetUserData().pointer;
  return (p & 1u) ? reinterpret_cast<Rigidbody2D*>(p & ~uintptr_t{1}) : nullptr;
}

// ---------------------------------------------------------------- the world's record on each component

struct Rigidbody2D::Live {
  PhysicsWorld* physics = nullptr;
  b2Body* body = nullptr;
  b2Joint* freezeJoint = nullptr;
  float frozenX = 0;
  size_t index = 0;  // in the world's list of bodies
  int depth = 0;     // ancestors above the object, for writing poses parents first
  bool hasBodyAbove = false;
  bool massDirty = true;
  bool queued = false;  // on the world's list of bodies to look at before the next step
};

struct Collider2D::Live {
  PhysicsWorld* physics = nullptr;
  Rigidbody2D* owner = nullptr;  // nullptr: on one of the world's ground bodies
  std::vector<b2Fixture*> fixtures;
  std::vector<ColliderShape> built;  // the shapes in the body's space, as built
  bool builtTrigger = false;
  bool needsBuild = true;
  bool running = false;  // between OnEnable and OnDisable
  int builtLayer = -1;
  const PhysicsMaterial2D* builtMaterial = nullptr;
  unsigned builtMaterialVersion = 0;
  size_t index = 0;
  bool queued = false;  // on the world's list of colliders to look at before the next step
};

struct Joint2D::Live {
  PhysicsWorld* physics = nullptr;
  b2Joint* joint = nullptr;
  Rigidbody2D* builtConnected = nullptr;  // what the live joint joins
  bool wasConnected = false;              // had a connected body when last made
  bool needsBuild = true;
  bool listed = false;      // on the world's list of joints to look at before the next step
  bool tuneAgain = false;   // a value is still to be given (it is not a number)
  size_t index = 0;
};

/// What a joint kind makes its Box2D joint from: a is the connected body (or the world's fixed
/// anchor), b the own body; the anchors are in their bodies' spaces.
struct JointFrame {
  b2Body* a;
  b2Body* b;
  b2Vec2 anchorA, anchorB;
  bool collideConnected;

  /// A Box2D joint definition with the bodies, anchors and collision filled in.
  template <class Def>
  Def Definition() const {
    Def def;
    def.bodyA = a;
    def.bodyB = b;
    def.localAnchorA = anchorA;
    def.localAnchorB = anchorB;
    def.collideConnected = collideConnected;
    return def;
  }
};

}  // namespace engine
