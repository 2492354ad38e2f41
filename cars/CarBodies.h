#pragma once
// The bodies and wheels of the car a controller sits on: its wheels and their grip records, every
// rigid body under it, its damage parts, its pilot and its turbo's flame point, and the cap on its
// horizontal speed. Both controllers (the player car's and the opponents') hold a CarBodies
// member and show the car's wheels, bodies and pilot through it; each wheel's record stays on the
// controller, where the race and the modules read it.
#include <memory>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"

namespace CarParts {

using Bodies = std::vector<engine::Ref<engine::Rigidbody2D>>;

/// One wheel's ground sensing, grip and blur.
class Wheel {
 public:
  explicit Wheel(engine::Rigidbody2D* wheel) : _wheel(wheel) {}
  engine::Ref<engine::Rigidbody2D> _wheel;
  /// Frames left before the wheel counts as airborne; a ground contact sets 3.
  int CollNum = 0;
  engine::Vector2 Point{};
  std::shared_ptr<engine::PhysicsMaterial2D> material;
  /// Blur state 0, 1 or 2.
  int WheelSpeedType = 0;
  float MaxFriction = 0;

  /// Degrees per second, no sign.
  float AngularVel() const;
  engine::CollectionSprite* WheelSprite();
  void SetPoint(const engine::Collision2D& collision, bool wheel);
  /// One frame: a frame nearer airborne, the grip of the engine's share of its top speed (none
  /// without a top speed) and the blur state of the spin. Returns the grip.
  float Grip(float speed, float maxSpeed);

 private:
  engine::Ref<engine::CollectionSprite> _sprite;
};

/// A record for each wheel, with its collider's friction as the most grip, each told the ground
/// contacts of its wheel.
void TrackWheels(const Bodies& wheels, std::vector<Wheel>& records);

/// The wheels: every non-trigger circle collider below the car (not on it) with a rigid body.
Bodies Wheels(engine::SceneObject& car);
std::vector<engine::Ref<engine::Transform>> Transforms(const Bodies& bodies);
/// Every rigid body under the car, its own first.
Bodies All(engine::SceneObject& car);
/// The damage parts: the body sprite's object, then the first polygon collider's object.
std::vector<engine::SceneObject*> DamageParts(engine::CollectionSprite* body, engine::SceneObject& car);
/// The child "turboTransform", or a new point at the top of the wheel "RearWheel" (at the world
/// origin when there is none).
engine::Transform& TurboPoint(engine::Transform& car, const Bodies& wheels);
/// The wheel collider's material and its friction (the default friction without one).
std::shared_ptr<engine::PhysicsMaterial2D> Material(engine::Rigidbody2D& wheel, float& friction);
/// When the first body's |x speed| exceeds `max`, every body gets x speed max × its own direction.
void CapSpeedX(const Bodies& bodies, float max);

}  // namespace CarParts

/// What a controller finds once on the car it sits on (`car`, the controller's object).
class CarBodies {
 public:
  /// The car's wheels: non-trigger circle colliders below it that carry a rigid body (kept).
  const CarParts::Bodies& WheelsRigitbodies(engine::SceneObject& car);
  /// Every rigid body under the car, its own first (afresh).
  static CarParts::Bodies BodyRegitBodyes(engine::SceneObject& car) { return CarParts::All(car); }
  /// The pilot figure, the child named "Player" (kept).
  engine::Transform* Player(engine::Transform& car);
  /// The frame's end: the root body's velocity into `velocity`, the horizontal speed capped at
  /// `max`; nothing without a root body. The bodies are collected on the first call.
  void CapSpeed(engine::SceneObject& car, float max, engine::Vector2& velocity);

  CarParts::Bodies wheelsrigitbodyes;
  /// Every body of the car, collected on the first frame.
  CarParts::Bodies allBodies;
  engine::Ref<engine::Transform> player;

 private:
  bool wheelsFound_ = false;
  bool playerFound_ = false;
};
