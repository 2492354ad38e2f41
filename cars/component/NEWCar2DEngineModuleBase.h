#pragma once
// The engine component: the plain engine's drive rule (torque until the wheel spins at MaxSpeed
// the wanted way), its hold, and an opponent routine that drives with `Dir` once per frame while
// the module stays enabled.
#include "cars/component/NEWCar2DModuleBase.h"
#include "cars/modules/Car2DEngineModuleBase.h"
#include "core/tables/EngineValues.h"

/// Its tuning is its EngineValues.
class NEWCar2DEngineModuleBase : public NEWCar2DModuleBase, public IEngineModule, public EngineValues {
 public:
  /// Spin of wheel 0, degrees per second, no sign.
  float Speed = 0;
  RigidbodyList Wheels;
  int Difficult = 1;
  bool IsConfigured = false;
  bool isAI = false;
  int Dir = 1;

  void onModuleEnable() override { StartAI(); }
  void onModuleInited() override { StartAI(); }
  void Init(const RigidbodyList& wheels, engine::SceneObject* Car) override;
  void InitAI(const RigidbodyList& wheels, int diff);
  void UpdateModuleValue(float coefficient) override { MaxSpeed = coefficient; }
  void ChangeDifficult(int dif) override;
  void Break(bool onoff, engine::SceneObject* cars) override;
  void Move(float direction) override;

  template <class V>
  void Fields(V& v) {
    EngineValues::Fields(v);
    v("Difficult", Difficult);
    v("Dir", Dir);
  }

 private:
  void StartAI();
  engine::Routine AIEngine();
  engine::RoutineHandle ai_;
};
