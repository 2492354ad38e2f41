/*
 * Keeps a car's health in a Barrel and changes it by signed amounts. Init fills the store and
 * marks the module inited; before that, or while disabled, ChangeHealth does nothing. Resets and
 * changes both end in OnHealthChange, which clears a tiny remainder.
 */
#include "cars/component/NEWCar2DHealthModuleBase.h"

#include <algorithm>

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(NEWCar2DHealthModuleBase);

void NEWCar2DHealthModuleBase::Init(std::function<void(float)> _action, std::function<void()> callback) {
  DetailDamage = std::move(_action);
  Barrel& store = _Barrel();
  store.callback = std::move(callback);
  store.MaxValue = BaseValue;
  store.SetValue(BaseValue);
  SetModuleInited(true);
}

void NEWCar2DHealthModuleBase::UpdateModuleValue(float hpsetings) {
  Barrel& store = _Barrel();
  store.MaxValue = hpsetings;
  store.SetValue(hpsetings);
  OnHealthChange();
}

// addhealth is a percentage of the maximum: with MaxValue 200, 25 adds 50.
void NEWCar2DHealthModuleBase::IncreaseHealth(float addhealth) { ChangeHealth(_Barrel().MaxValue / 100.0f * addhealth); }

void NEWCar2DHealthModuleBase::ChangeHealth(float dmg) {
  if (!moduleInited() || !moduleEnabled()) return;
  Barrel& store = _Barrel();
  // std::clamp needs its upper bound at or above its lower one, hence the inner max for a negative
  // MaxValue.
  store.SetValue(std::clamp(store.Value() + dmg, 0.0f, std::max(0.0f, store.MaxValue)));
  // An empty pool's percentage is 0, not a division by zero.
  if (DetailDamage) DetailDamage(store.MaxValue > 0 ? store.Value() / store.MaxValue * 100.0f : 0.0f);
  OnHealthChange();
}

void NEWCar2DHealthModuleBase::OnHealthChange() {
  Barrel& store = _Barrel();
  if (moduleEnabled() && store.Value() < 0.05f) store.SetValue(0);
}
