#pragma once
// The turbo component: while on it pushes every body along `Angle` × 30 degrees clockwise from
// the first body's up (times Dir), Power × mass × frame time each frame, and its tank drains per
// second. The tank holds 100 × the given value. An opponent routine fires from a full tank and
// keeps on until less than one second's usage is left.
#include <string>

#include "cars/component/NEWCar2DModuleBase.h"
#include "engine/core/Math.h"

class NEWCar2DPowerModuleBase : public NEWCar2DModuleBase, public NEWIPowerModule {
 public:
  engine::ForceMode2D _forceMode = engine::ForceMode2D::Force;
  float Power = 0;
  float Angle = 0;
  engine::Ref<Barrel> _barrel;
  int Dir = 1;
  bool isUsed = false;
  bool DoubleTurbo = false;
  float Speed = 0;
  RigidbodyList Body;
  int Difficult = 1;
  float MinSpeedToUseAI = 6;
  bool IsConfigured = false;
  bool isAI = false;

  Barrel& _Barrel() { return BarrelOf(*this, _barrel); }
  float _angle() const { return Angle * 30; }
  engine::Vector2 PowerDirection() const;

  void onModuleEnable() override;
  void onModuleInited() override {}
  void Init(const RigidbodyList& bodyes, std::function<void()> callback) override;
  void InitAI(const RigidbodyList& bodyes, std::function<void()> callback, int diff);
  void UpdateModuleValue(float coefficient) override;
  void ChangeDifficult(int dif) override;
  void UsePower(bool _isUse) override;
  virtual void UsePowerImmediately();
  virtual void Increase(float cost) { _Barrel().Increase(cost); }

  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("_forceMode", _forceMode);
    v("Power", Power);
    v("Angle", Angle);
    v("_barrel", _barrel);
    v("Dir", Dir);
    v("Difficult", Difficult);
  }

 private:
  engine::Routine AIPower();
  engine::RoutineHandle ai_;
};
