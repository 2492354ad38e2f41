/*
 * Static calls that pass on to the PhysicsWorld of the current World, looked up at the time of the
 * call, so no state is kept here. Raycast turns its direction and distance into an end point and
 * then takes the same path as Linecast.
 */
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

PhysicsWorld& Current() { return PhysicsWorld::Of(World::Current()); }

}  // namespace

Rigidbody2D* RaycastHit2D::rigidbody() const { return collider->attachedRigidbody(); }
SceneObject& RaycastHit2D::object() const { return collider->object(); }
Transform& RaycastHit2D::transform() const { return collider->transform(); }

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask,
                                float minDepth, float maxDepth) {
  Vector2 unit = direction.Normalized();
  // Written as a negation so that a NaN distance misses too; `distance <= 0` would let it through.
  if (unit == Vector2{} || !(distance > 0)) return {};
  // An unlimited cast is cut at the world's edge by the physics itself.
  float length = distance < kInfinity ? distance : 1e9f;
  // Direction (0, 5) with distance 3 from (1, 1) ends at (1, 4). The length must be finite:
  // infinity times a zero component would be NaN.
  return Current().Raycast(origin, origin + unit * length, layerMask, minDepth, maxDepth);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, uint32_t layerMask, float minDepth, float maxDepth) {
  return Current().Raycast(start, end, layerMask, minDepth, maxDepth);
}

bool Physics2D::queriesHitTriggers() { return Current().queriesHitTriggers(); }
void Physics2D::SetQueriesHitTriggers(bool hit) { Current().SetQueriesHitTriggers(hit); }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Current().IgnoreLayerCollision(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return Current().GetIgnoreLayerCollision(a, b); }

// Box2D's limit is radians per step, so the result depends on the time step: a quarter turn in
// 0.02 s gives 90 / 0.02 = 4500.
float Physics2D::maxAngularSpeed() { return b2_maxRotation * kRad2Deg / Time::fixedDeltaTime(); }

Vector2 Physics2D::gravity() { return Current().gravity(); }
void Physics2D::SetGravity(Vector2 gravity) { Current().SetGravity(gravity); }

}  // namespace engine
