#pragma once
// What the player car's and the opponents' controllers do alike to the car they sit on: find its
// wheels, bodies, damage parts, pilot and flame point, keep each wheel's grip record, cap its
// speed, throw sparks on a hard hit, and throw its wheels and pilot off when it is wrecked; and
// the rules both families of car modules follow alike (difficulty steps, the turbo's push and
// its use by an opponent, the suspension's idle bob).
#include <memory>
#include <optional>
#include <vector>

#include "cars/modules/Car2DModuleBase.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"
#include "race/pools/Pool.h"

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
/// `perContact` sparks at every contact point of a hit faster than 10 m/s; false once the pool
/// has no more.
void Sparks(const engine::Collision2D& collision, float carAngle, int perContact, Car2DModuleBase& dice);
/// A turbo flame of `scrap` within 0.3 m of the flame point each way, thrown at `angle` with
/// `force`, then turned as the point.
void Flame(const engine::Transform& point, Pool::Scraps scrap, float angle, float force, Car2DModuleBase& dice);
/// The wheels leave the car as loose breakables, thrown up; `carLayer` puts them on "Car".
void ThrowWheels(const Bodies& wheels, Car2DModuleBase& dice, bool carLayer);
/// The pilot is shown, loose, floating, pushed with `force`, and hidden 4 s later.
void ThrowPilot(engine::Transform* pilot, engine::Vector2 force, Car2DModuleBase& module);
/// The wheels with the smallest and the largest x.
void RearAndFront(const Bodies& wheels, engine::Ref<engine::Rigidbody2D>& rear, engine::Ref<engine::Rigidbody2D>& front);
/// The target nearest to `from` (the first of equals), or nullptr.
engine::Transform* Nearest(const std::vector<engine::Ref<engine::Transform>>& targets, engine::Vector2 from);
/// The engine's drive rule: torque −direction × torque × 100 on each wheel short of maxSpeed in
/// the wanted direction. Returns the first wheel's unsigned spin (0 without wheels).
float Drive(const Bodies& wheels, float direction, float torque, float maxSpeed);

/// A level's difficulty step as a factor on speed, torque, turning and turbo power: 1.1 for step
/// 1, 1.2 for step 2, 1 for any other.
float DifficultyFactor(int dif);
/// A difficulty step on a turbo (its tank a `Barrel` of either module family): power, tank size
/// and the opponent's least speed for it grow by the step's factor, step 1 keeps one draw within
/// the tank, and a self-refilling tank refills in 0.8 of the time. Other steps change nothing.
template <class Tank>
void HarderTurbo(int dif, float& power, float& minSpeedToUseAI, Tank& tank) {
  if (dif != 1 && dif != 2) return;
  float factor = DifficultyFactor(dif);
  power *= factor;
  tank.MaxValue *= factor;
  minSpeedToUseAI *= factor;
  if (dif == 1 && tank.UsageValue > tank.MaxValue) tank.UsageValue = tank.MaxValue;
  if (tank.Restore) tank.RestoreTime *= 0.8f;
}
/// An opponent's turbo, one step: it fires from a full tank and keeps on while more than one
/// draw is left. The turbo's new state, or nothing to leave it as it is.
std::optional<bool> AutoTurbo(float value, float max, float usage, bool& boosting);
/// The turbo's push: the unit (sin a, cos a), a = `degrees` less the first body's rotation;
/// nothing without a first body.
engine::Vector2 PushDirection(const Bodies& bodies, float degrees);
/// The idle bob of a suspension, one step: each spring's anchor rises 0.015 toward `height`
/// while `up`, then sinks 0.015 toward 0.
void BobSprings(const std::vector<engine::Ref<engine::SpringJoint2D>>& springs, float height, bool& up);

/// What both controllers keep of the car they sit on; `Car` is the controller component.
template <class Car>
class Holder {
 public:
  float maxVelocityX = 70;
  /// The root body's velocity, refreshed each frame.
  engine::Vector2 currentVelocity{};
  std::vector<Wheel> Wheels;
  std::vector<engine::Ref<engine::Rigidbody2D>> allBodies;

  /// The car's wheels: non-trigger circle colliders below it that carry a rigid body (kept).
  const Bodies& WheelsRigitbodies() {
    if (!wheelsFound_) {
      wheelsFound_ = true;
      wheelsrigitbodyes = CarParts::Wheels(car().object());
    }
    return wheelsrigitbodyes;
  }
  std::vector<engine::Ref<engine::Transform>> WheelsTransforms() { return Transforms(WheelsRigitbodies()); }
  /// Every rigid body under the car, its own first.
  Bodies BodyRegitBodyes() { return All(car().object()); }
  /// The pilot figure, the child named "Player" (kept).
  engine::Transform* Player() {
    if (!playerFound_) {
      playerFound_ = true;
      player = car().transform().Find("Player");
    }
    return player.get();
  }

 protected:
  /// The wheels' records, afresh.
  void TrackWheels() { CarParts::TrackWheels(WheelsRigitbodies(), Wheels); }
  /// The frame's end: the root body's velocity kept, the horizontal speed capped.
  void CapSpeed() {
    if (allBodies.empty()) allBodies = BodyRegitBodyes();
    engine::Rigidbody2D* own = allBodies.empty() ? nullptr : allBodies.front().get();
    if (!own) return;
    currentVelocity = own->velocity();
    CapSpeedX(allBodies, maxVelocityX);
  }

  Bodies wheelsrigitbodyes;
  engine::Ref<engine::Transform> player;

 private:
  Car& car() { return static_cast<Car&>(*this); }
  bool wheelsFound_ = false;
  bool playerFound_ = false;
};

}  // namespace CarParts
