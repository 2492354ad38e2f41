#pragma once
// What the level objects ask of the cars, in one place: the player car's weapon target and its
// health, and the opponent a rocket hits. The player car is the race's reference
// (RaceManager::instance()->carController), never a lookup by tag: the ghost carries the same tag.
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine
class Car2DController;

class RaceCars {
 public:
  /// The player car's current weapon target, or nullptr (no car, no target).
  static engine::Transform* PlayerWeaponTarget();
  /// Changes the player car's health (negative: damage); nothing without a player car. The car
  /// is looked up on first need and kept in `carMain`, the caller's own.
  static void ChangePlayerHealth(engine::Ref<Car2DController>& carMain, float amount);
  /// The player car's controller on `part` or above it: shakes the race camera and takes `damage`.
  /// False when `part` belongs to no player car.
  static bool DamagePlayerCarOf(engine::SceneObject& part, float damage);
  /// The opponent's controller on `part` or above it: takes `damage`. False when there is none;
  /// `killed` tells whether this hit took its health from above 0 to 0 or below.
  static bool DamageOpponentOf(engine::SceneObject& part, float damage, bool& killed);
};
