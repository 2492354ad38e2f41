#pragma once
// What a car's weapon asks of a launchable rocket: its transform, its flight settings and damage,
// and the launch from a point at a target (none: straight on).
namespace engine {
class Transform;
}

#include "engine/core/Math.h"

class IItemBase {
 public:
  virtual ~IItemBase() = default;
  virtual engine::Transform& transform() const = 0;
  virtual void SetTransform(engine::Transform* value) = 0;
  virtual float FlyTime() const = 0;
  virtual void SetFlyTime(float value) = 0;
  /// Turning factor of the flight.
  virtual float AngularSpeed() const = 0;
  virtual void SetAngularSpeed(float value) = 0;
  /// Speed factor of the flight.
  virtual float Speed() const = 0;
  virtual void SetSpeed(float value) = 0;
  /// Health taken from the car that is hit.
  virtual float _damage() const = 0;
  virtual void Set_damage(float value) = 0;
  /// Launches from `position` at `target` (nullptr: none); isEnemy for an opponent's rocket.
  virtual void Go(engine::Vector2 position, engine::Transform* target, bool isEnemy) = 0;
};
