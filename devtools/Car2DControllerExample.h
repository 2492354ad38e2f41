#pragma once
// Example cars of the car kit. Car2DControllerExample is driven from the keyboard (arrows steer
// and accelerate, Left Shift turbo, Space jump, X fire) and records its ghost; with WriteGhost off
// it only records, and neither drives nor steers. AIControllerExample drives itself with the opponents'
// engine, suspension and turbo. Car2dExampleSkinerModule is an empty skin description.
#include <vector>

#include "cars/ai/Car2DSkinerModule.h"
#include "cars/ghost/Car2DGhostModuleBase.h"
#include "cars/modules/Car2DEngineModuleBase.h"
#include "cars/modules/Car2DHealthModuleBase.h"
#include "cars/modules/Car2DPowerModuleBase.h"
#include "cars/modules/Car2DSuspensionModuleBase.h"
#include "cars/modules/Car2DWeaponModuleBase.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/Rigidbody2D.h"

class Car2DControllerExample final : public engine::Component {
 public:
  bool WriteGhost = false;
  Car2DEngineModuleBase EngineModule;
  Car2DSuspensionModuleBase SuspensionModule;
  Car2DHealthModuleBase HealthModule;
  Car2DPowerModuleBase TurboModule;
  Car2DPowerModuleBase JumpModule;
  Car2DPowerModuleBase NitrousOxideModule;
  Car2DGhostModuleBase GhostModule;
  Car2DSkinerModule SkinerModule;
  Car2DWeaponModuleBase WeaponModule;
  bool key_v = true;
  bool key_h = true;

  template <class V>
  void Fields(V& v) {
    v("WriteGhost", WriteGhost);
    v("EngineModule", EngineModule);
    v("SuspensionModule", SuspensionModule);
    v("HealthModule", HealthModule);
    v("TurboModule", TurboModule);
    v("JumpModule", JumpModule);
    v("NitrousOxideModule", NitrousOxideModule);
    v("GhostModule", GhostModule);
    v("SkinerModule", SkinerModule);
    v("WeaponModule", WeaponModule);
  }

  void OnStart() override { Init(); }
  void OnPhysicsStep() override;

  void Init();
  void Rotate(float direction) { SuspensionModule.Rotate(direction); }
  void Accelerate(float direction) { EngineModule.Move(direction); }
  void Turbo(bool use) { TurboModule.UsePower(use); }
  void Jump(bool use) { JumpModule.UsePower(use); }
  /// Does nothing; X fires the weapon module directly.
  void Fire() {}
  /// Starts or stops the routine on this component; nothing without one.
  void Courotine(engine::Routine routine, bool play);

 private:
  engine::RoutineHandle courotine_;
};

class Car2dExampleSkinerModule : public Car2DSkinerModuleBase {
 public:
  Body BodySkin;
  Wheels WheelsSkin;
};
