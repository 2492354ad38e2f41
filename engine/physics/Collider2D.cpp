/*
 * Holds collider settings and turns them into geometry on request; the physics world decides when
 * that geometry is built. Setters store the new value first and then notify the world, which later
 * reads it back through Shapes. While live_->physics is null they only store, and the values are
 * picked up once OnEnable adds the collider. Shapes applies the offset but not the scale, which is
 * applied when the shapes are moved into the body's frame.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Registry.h"
#include "engine/physics/Box2DGlue.h"
#include "engine/physics/ConvexPieces.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider2D);
ENGINE_REGISTER_COMPONENT(CircleCollider2D);
ENGINE_REGISTER_COMPONENT(PolygonCollider2D);
ENGINE_REGISTER_COMPONENT(EdgeCollider2D);

SceneObject& Collision2D::object() const { return collider->object(); }
Transform& Collision2D::transform() const { return collider->transform(); }

Collider2D::Collider2D() : live_(std::make_unique<Live>()) {}
Collider2D::~Collider2D() = default;

void Collider2D::OnEnable() {
  PhysicsWorld& physics = PhysicsWorld::Of(world());
  // The material content names is looked up once, when the collider first joins the world.
  if (!live_->physics && !material_.live) {
    if (!material_.name.empty()) {
      material_.live = physics.Material(material_.name);
    } else if (material_.friction || material_.bounciness) {
      // Either value alone is enough: bounciness 0.5 without friction gets the default friction.
      // With neither, live stays null and fixtures use the defaults.
      material_.live = PhysicsMaterial2D::Create("", material_.friction.value_or(PhysicsMaterial2D::kDefaultFriction),
                                                 material_.bounciness.value_or(0));
    }
  }
  physics.AddCollider(*this);
}

void Collider2D::OnDisable() {
  if (live_->physics) live_->physics->RemoveCollider(*this, false);
}

void Collider2D::OnDestroy() {
  if (live_->physics) live_->physics->RemoveCollider(*this, true);
}

void Collider2D::ShapeChanged() {
  if (live_->physics) live_->physics->ColliderChanged(*this);
}

void Collider2D::SetOffset(Vector2 offset) {
  if (offset == offset_) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetIsTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  ShapeChanged();
}

// Takes the material path instead of ShapeChanged, since the geometry is the same.
void Collider2D::SetSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_.live = std::move(material);
  if (live_->physics) live_->physics->ColliderMaterialChanged(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  // While a rebuild is pending, live_->owner still describes the last build, so the owner is
  // looked up afresh.
  return live_->needsBuild ? PhysicsWorld::OwnerOf(*this) : live_->owner;
}

void BoxCollider2D::SetSize(Vector2 size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

void BoxCollider2D::Shapes(std::vector<ColliderShape>& out) const {
  // Size (2, 1) with offset (1, 0) gives h = (1, 0.5) and corners (0, -0.5), (2, -0.5), (2, 0.5),
  // (0, 0.5), counter-clockwise.
  Vector2 h = size_ * 0.5f;
  Vector2 o = offset();
  out.push_back({ColliderShape::Kind::Polygon, {o + Vector2{-h.x, -h.y}, o + Vector2{h.x, -h.y}, o + h, o + Vector2{-h.x, h.y}}, 0});
}

void CircleCollider2D::SetRadius(float radius) {
  if (radius == radius_) return;
  radius_ = radius;
  ShapeChanged();
}

void CircleCollider2D::Shapes(std::vector<ColliderShape>& out) const {
  out.push_back({ColliderShape::Kind::Circle, {offset()}, radius_});
}

void PathCollider2D::SetPoints(std::vector<Vector2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::Shapes(std::vector<ColliderShape>& out) const {
  // Cutting is the costly part, so it is repeated only for a new outline. The cache leaves the
  // offset out, so moving the offset does not cut again.
  if (points() != cutFrom_) {
    cutFrom_ = points();
    pieces_ = CutIntoConvexPieces(cutFrom_, b2_maxPolygonVertices);
  }
  for (const auto& piece : pieces_) {
    ColliderShape shape{ColliderShape::Kind::Polygon, piece, 0};
    // Shifts the copy; shifting pieces_ itself would add the offset again on every call.
    for (Vector2& p : shape.points) p += offset();
    out.push_back(std::move(shape));
  }
}

void EdgeCollider2D::Shapes(std::vector<ColliderShape>& out) const {
  ColliderShape shape{ColliderShape::Kind::Chain, points(), 0};
  for (Vector2& p : shape.points) p += offset();
  out.push_back(std::move(shape));
}

}  // namespace engine
