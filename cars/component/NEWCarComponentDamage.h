/*
 * Scales a contact's speed into damage for the reporter base class: a speed of 20 gives 0.2.
 */
#pragma once

#include <cstdint>
#include <functional>

#include "cars/component/NEWCar2DModuleBase.h"
#include "cars/modules/Car2DHealthModuleBase.h"
#include "cars/modules/CarDamageReporter.h"
#include "engine/core/Event.h"

class NEWCarComponentDamage : public CarDamageReporter {
 protected:
  float HitDamage(float speed) const override { return speed * 0.01f; }
};
