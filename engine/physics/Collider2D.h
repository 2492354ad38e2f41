#pragma once
// 2D colliders: box, circle, polygon and edge chain. A collider belongs to the nearest rigid body
// among its object and its ancestors; without one it is static ground where its object is. Its
// shape follows its object's transform, scale included; its layer is its object's layer and its
// depth (for casts) its object's world z.
//
// Contacts and triggers reach the components of the collider's object and of its body's object
// after the physics step that found them (Component::OnContactBegin/Stay/End, OnTriggerBegin/
// Stay/End). Stay comes every physics step while the colliders touch.
//
// Units: metres, degrees.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"

namespace engine {

class Rigidbody2D;

/// One point of a contact, in world space.
struct ContactPoint2D {
  /// Where the colliders touch (metres).
  Vector2 point;
  /// Unit normal pointing from the other collider towards the receiving one.
  Vector2 normal;
  /// Distance between the shapes at this point; negative when they overlap (metres).
  float separation = 0;
};

/// A contact between two colliders as the receiving side sees it. The pointers and the points are
/// valid for the length of the callback.
struct Collision2D {
  /// The other collider and its body (nullptr: static).
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  /// The receiving side's own collider and body.
  Collider2D* ownCollider = nullptr;
  Rigidbody2D* ownRigidbody = nullptr;
  /// The other body's velocity minus the own body's, in metres per second, as the contact began
  /// (begin) or now (stay, end). Its length is the speed of the impact.
  Vector2 relativeVelocity;
  /// The touching points (none for an end).
  std::span<const ContactPoint2D> contacts;

  /// The other collider's object and transform.
  SceneObject& object() const;
  Transform& transform() const;
};

/// One piece of a collider's geometry in its object's space (offset applied, scale not).
struct ColliderShape {
  enum class Kind { Circle, Polygon, Chain };
  Kind kind = Kind::Polygon;
  std::vector<Vector2> points;  // circle: the centre; polygon: a convex outline; chain: the points
  float radius = 0;
  bool operator==(const ColliderShape&) const = default;
};

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  /// Shift of the shape in the object's space (metres).
  Vector2 offset() const { return offset_; }
  void SetOffset(Vector2 offset);
  /// A trigger senses overlaps (OnTrigger...) but does not collide.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  /// The friction material; nullptr: friction 0.4, bounciness 0.
  std::shared_ptr<PhysicsMaterial2D> sharedMaterial() const { return material_.live; }
  void SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);
  /// The rigid body this collider belongs to; nullptr for static ground.
  Rigidbody2D* attachedRigidbody() const;
  /// Whether an effector of the object decides this collider's contacts. The engine has no
  /// effectors, so the mark changes no collision: it is only kept for whoever sets and reads it.
  bool usedByEffector() const { return usedByEffector_; }
  void SetUsedByEffector(bool used) { usedByEffector_ = used; }

  template <class V>
  void Fields(V& v) {
    v("offset", offset_);
    v("isTrigger", isTrigger_);
    v("sharedMaterial", material_);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The geometry, in the object's space; empty when the collider has no area.
  virtual void Shapes(std::vector<ColliderShape>& out) const = 0;

  /// The physics world's record of this collider (engine/physics/Box2DGlue.h), not for game code.
  struct Live;
  Live& live() const { return *live_; }

 protected:
  /// The shape's values changed: rebuild before the next step or cast.
  void ShapeChanged();

 private:
  Vector2 offset_{};
  bool isTrigger_ = false;
  bool usedByEffector_ = false;
  SharedMaterialSetting material_;
  std::unique_ptr<Live> live_;
};

class BoxCollider2D : public Collider2D {
 public:
  /// Width and height (metres), before the object's scale.
  Vector2 size() const { return size_; }
  void SetSize(Vector2 size);

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("size", size_);
  }
  void Shapes(std::vector<ColliderShape>& out) const override;

 private:
  Vector2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
 public:
  /// Radius (metres), before the object's scale (the larger of x and y scale applies).
  float radius() const { return radius_; }
  void SetRadius(float radius);

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("radius", radius_);
  }
  void Shapes(std::vector<ColliderShape>& out) const override;

 private:
  float radius_ = 0.5f;
};

/// A collider given by a list of points: polygon and edge.
class PathCollider2D : public Collider2D {
 public:
  explicit PathCollider2D(std::vector<Vector2> points) : points_(std::move(points)) {}
  /// The points in the object's space (metres).
  const std::vector<Vector2>& points() const { return points_; }
  void SetPoints(std::vector<Vector2> points);

  template <class V>
  void Fields(V& v) {
    Collider2D::Fields(v);
    v("points", points_);
  }

 private:
  std::vector<Vector2> points_;
};

/// A closed outline of any shape (concave too), in either winding; it is cut into convex pieces.
/// A self-crossing outline gives what pieces can be cut from it.
class PolygonCollider2D : public PathCollider2D {
 public:
  PolygonCollider2D() : PathCollider2D({{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}) {}
  void Shapes(std::vector<ColliderShape>& out) const override;

 private:
  mutable std::vector<Vector2> cutFrom_;  // the outline the pieces were cut from
  mutable std::vector<std::vector<Vector2>> pieces_;
};

/// An open chain of segments through points. It collides from both sides and is smooth at its
/// joins; points closer together than 7.5 mm are dropped, fewer than two make no collider.
class EdgeCollider2D : public PathCollider2D {
 public:
  EdgeCollider2D() : PathCollider2D({{-0.5f, 0}, {0.5f, 0}}) {}
  void Shapes(std::vector<ColliderShape>& out) const override;
};

}  // namespace engine
