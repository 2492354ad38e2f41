#pragma once

#include "race/objects/props/releasers/Deblocker_For_Car.h"

/// As Deblocker_For_Car, for an opponent (layer "EnemyCar") as well as the player car.
class Freezer : public Deblocker_For_Car {
 protected:
  bool ReactsTo(const engine::SceneObject& other) const override;
};
