/*
 * Supplies the damage rule for one kind of car: hit speed divided by 3 or 5, by active pack.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "cars/modules/CarDamageReporter.h"

class CarComponentDamage : public CarDamageReporter {
 protected:
  float HitDamage(float speed) const override;
};
