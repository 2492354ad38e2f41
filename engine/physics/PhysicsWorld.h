#pragma once
// The physics system of a world, over Box2D. The first physics component of a world adds it.
//
// Each physics step: bodies below transforms written since the last step are moved there, new and
// changed colliders and joints are made (only what changed is looked at: the components tell the
// world, and so do the transforms it watches), the world steps, running bodies write their poses to
// their transforms (parents before children), then the contacts and triggers of the step are
// dispatched. Box2D is never changed while it steps: everything a callback does is safe.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"

namespace engine {

class Collider2D;
class Joint2D;
class PhysicsMaterial2D;
class Rigidbody2D;

class PhysicsWorld final : public System {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  /// The physics of the component's world (added on first use).
  static PhysicsWorld& Of(World& world) { return world.GetOrAddSystem<PhysicsWorld>(); }

  void OnPhysicsStep(float dt) override;

  RaycastHit2D Raycast(Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth);
  /// For callers that cast the same rays step after step and keep the answers: a number that
  /// changes whenever a cast may answer otherwise for anything but a moving body (static
  /// colliders made, gone, changed or about to move, whether casts hit triggers) ...
  uint64_t castVersion();
  /// ... and whether a collider of a moving body (dynamic or kinematic, awake or asleep) may lie
  /// within the area. A cast that met no moving body answers the same while neither changes.
  bool MovingWithin(Rect area);
  /// The same cast through Box2D's broad phase alone, nothing remembered (to check the casts
  /// answered otherwise against).
  RaycastHit2D RaycastThroughBroadPhase(Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth);
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;
  Vector2 gravity() const;
  void SetGravity(Vector2 gravity);
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  /// The material content names: content/physics/NAME.json, read once per world and shared.
  /// nullptr (and an error in the log) when it cannot be read.
  std::shared_ptr<PhysicsMaterial2D> Material(const std::string& name);

  // Called by the components.
  void EnableBody(Rigidbody2D& body);
  void DisableBody(Rigidbody2D& body);
  /// Switches the body's simulation on or off.
  void ApplySimulated(Rigidbody2D& body, bool simulated);
  void DestroyBody(Rigidbody2D& body);
  void ApplyBodyType(Rigidbody2D& body);
  void ApplyConstraints(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  void RemoveCollider(Collider2D& collider, bool destroyed);
  void ColliderChanged(Collider2D& collider);
  void ColliderMaterialChanged(Collider2D& collider);
  void BodyMassChanged(Rigidbody2D& body);
  void AddJoint(Joint2D& joint);
  void RemoveJoint(Joint2D& joint, bool destroyed);
  void JointChanged(Joint2D& joint);
  /// A motor, limit or spring value of the joint changed.
  void JointValuesChanged(Joint2D& joint);
  /// The nearest rigid body (with a live body) among the collider's object and its ancestors.
  static Rigidbody2D* OwnerOf(const Collider2D& collider);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool queriesHitTriggers_ = true;
};

}  // namespace engine
