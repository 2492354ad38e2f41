#pragma once
// The turbo (nitro): while on and its tank is not empty it pushes every body of the car along
// `Angle` × 30 degrees clockwise from the body's up, Power × each body's mass; the tank drains one
// UsageValue per rendered frame while on. Opponents fire it from a full tank by a routine.
#include <string>
#include <vector>

#include "cars/modules/Car2DModuleBase.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "core/tables/CarsValues.h"

class IPowerModule {
 public:
  virtual ~IPowerModule() = default;
  virtual void Init(const std::vector<engine::Ref<engine::Rigidbody2D>>& bodyes) = 0;
  virtual void UpdateModuleValue(float coefficient) = 0;
  virtual void ChangeDifficult(int dif) = 0;
  virtual void UsePower(bool _isUse) = 0;
};

class Car2DPowerModuleBase : public Car2DModuleBase, public IPowerModule {
 public:
  engine::ForceMode2D _forceMode = engine::ForceMode2D::Force;
  /// Push per kilogram of each body.
  float Power = 0;
  /// Push direction in steps of 30 degrees clockwise from the body's up (3: straight ahead).
  float Angle = 0;
  Barrel barrel;
  bool Enabled = false;
  bool isUsed = false;
  bool DoubleTurbo = false;
  float BaseValue = 0;
  float Speed = 0;
  std::vector<engine::Ref<engine::Rigidbody2D>> Body;
  bool Inited = false;
  int Difficult = 1;
  float MinSpeedToUseAI = 6;
  float CheckCollisionDistance = 5;

  virtual ~Car2DPowerModuleBase() = default;
  /// The start values: push, direction and the tank's capacity, fill, draw and refill time. The
  /// tank's Restore flag is not among them and keeps the template's value.
  void SetStartValues(const CarsValues::Turbo& values);
  void Init(const std::vector<engine::Ref<engine::Rigidbody2D>>& bodyes) override;
  void UpdateModuleValue(float coefficient) override;
  void ChangeDifficult(int dif) override;
  void UsePower(bool _isUse) override;
  virtual void UsePowerImmediately();
  virtual void Increase(float cost) { barrel.Increase(cost); }
  void InitAI(const std::vector<engine::Ref<engine::Rigidbody2D>>& bodyes, int diff);
  /// The push direction: (sin a, cos a) with a = Angle × 30 − the first body's angle.
  engine::Vector3 PowerDirection() const;
  float _angle() const { return Angle * 30; }

  template <class V>
  void Fields(V& v) {
    v("_forceMode", _forceMode);
    v("Power", Power);
    v("Angle", Angle);
    v("barrel", barrel);
    v("DoubleTurbo", DoubleTurbo);
    v("Difficult", Difficult);
    v("MinSpeedToUseAI", MinSpeedToUseAI);
    v("CheckCollisionDistance", CheckCollisionDistance);
  }

 protected:
  /// The name the missing-bodies warning starts with.
  virtual std::string TypeName() const { return "Car2DPowerModuleBase"; }

 private:
  static engine::Routine AIPower(Car2DPowerModuleBase* self, std::weak_ptr<void> alive);
};
