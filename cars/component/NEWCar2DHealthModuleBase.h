#pragma once
// The health component: one pool in a Barrel (no parts, no death event). Changes are clamped to
// 0 .. maximum, a value below 0.05 becomes exactly 0, and DetailDamage hears the percentage after
// each change. NEWCarComponentDamage turns contacts on a car part into damage reports of
// −(relative speed) × 0.01.
#include <cstdint>
#include <functional>

#include "cars/component/NEWCar2DModuleBase.h"
#include "cars/modules/Car2DHealthModuleBase.h"
#include "engine/core/Event.h"

class NEWCar2DHealthModuleBase : public NEWCar2DModuleBase, public NEWIHealthModule {
 public:
  engine::Ref<Barrel> _barrel;
  std::function<void(float)> DetailDamage;
  float BaseValue = 100;

  Barrel& _Barrel() { return BarrelOf(*this, _barrel); }

  void onModuleEnable() override { ChangeHealth(0); }
  void onModuleInited() override {}
  void Init(std::function<void(float)> _action, std::function<void()> callback) override;
  void UpdateModuleValue(float hpsetings) final;
  void IncreaseHealth(float addhealth) override;
  void ChangeHealth(float dmg) override;
  virtual void OnHealthChange();

  template <class V>
  void Fields(V& v) {
    v("_barrel", _barrel);
    v("BaseValue", BaseValue);
  }
};
