#pragma once
// The engine: torque on each wheel until it spins at MaxSpeed in the wanted direction, and the
// hold (`Break`) that freezes the car's horizontal position before the start. Angular speeds are
// degrees per second; each drive step adds Torque × 100 N·m to each wheel.
#include <vector>

#include "cars/modules/Car2DModuleBase.h"
#include "core/tables/EngineValues.h"
#include "engine/physics/Rigidbody2D.h"

class IEngineModule {
 public:
  virtual ~IEngineModule() = default;
  virtual void Init(const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels, engine::SceneObject* Car) = 0;
  virtual void UpdateModuleValue(float coefficient) = 0;
  virtual void ChangeDifficult(int dif) = 0;
  virtual void Break(bool onoff, engine::SceneObject* cars) = 0;
  virtual void Move(float direction) = 0;
};

/// Its tuning is its EngineValues.
class Car2DEngineModuleBase : public Car2DModuleBase, public IEngineModule, public EngineValues {
 public:
  /// Spin of the first wheel (degrees per second, no sign), refreshed by each Move.
  float Speed = 0;
  bool Enabled = false;
  bool Inited = false;
  float BaseMaxSpeed = 0;
  std::vector<engine::Ref<engine::Rigidbody2D>> Wheels;
  engine::Ref<engine::SceneObject> car;
  int Difficult = 1;

  /// The start values, taken whole (before Init).
  void SetStartValues(const EngineValues& values) { EngineValues::operator=(values); }
  void Init(const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels, engine::SceneObject* Car) override;
  void UpdateModuleValue(float coefficient) override { MaxSpeed = coefficient; }
  void ChangeDifficult(int dif) override;
  void Break(bool onoff, engine::SceneObject* cars) override;
  void Move(float direction) override;
  /// Opponents: drives at full throttle every physics step from a routine on the host.
  void InitAI(const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels, int diff);

  template <class V>
  void Fields(V& v) {
    EngineValues::Fields(v);
    v("Difficult", Difficult);
  }

 private:
  static engine::Routine AIEngine(Car2DEngineModuleBase* self, std::weak_ptr<void> alive);
};
