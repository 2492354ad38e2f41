#pragma once

#include "race/objects/props/rotators/CircleRotator.h"

/// As CircleRotator, for the player car's body and parts, silently.
class CircleRotatorPlayer : public CircleRotator {
 protected:
  bool ReactsTo(const engine::SceneObject& other) const override;
  bool Audible() const override { return false; }
};
