/*
 * Holds an amount that drains while in use and otherwise refills if Restore is set, reporting each
 * change through the callback.
 */
#include "cars/component/Barrel.h"

#include <algorithm>

#include "cars/component/NEWCar2DModuleBase.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(Barrel);

void Barrel::SetValue(float v) {
  _value = v;
  Changed();
}

void Barrel::Use(float amount) {
  // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined when
  // its bounds are reversed.
  _value = std::clamp(_value - amount, 0.0f, std::max(0.0f, MaxValue));
  Changed();
}

void Barrel::Use() { Use(engine::Time::deltaTime() * UsageValue); }

void Barrel::Increase(float amount) {
  _value = std::min(_value + MaxValue / 100.0f * amount, MaxValue);
  Changed();
}

// The argument's type picks the overload: with MaxValue 200, Increase(10) adds 10 but
// Increase(10.0f) adds 20.
void Barrel::Increase(int count) {
  _value = std::clamp(_value + static_cast<float>(count), 0.0f, std::max(0.0f, MaxValue));
  Changed();
}

void Barrel::OnFrame() {
  if (isUse) {
    Use();
  } else if (Restore) {
    // A zero refill time fills at once rather than dividing by zero.
    float step = RestoreTime > 0 ? MaxValue / RestoreTime * engine::Time::deltaTime() : MaxValue;
    _value = std::clamp(_value + step, 0.0f, std::max(0.0f, MaxValue));
    Changed();
  }
}
