/*
 * A component that owns an engine, a suspension and a turbo module and sets them up in OnStart.
 * Its driving commands have empty bodies, so calling them has no effect.
 */
#pragma once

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

class AIControllerExample final : public engine::Component {
 public:
  Car2DEngineModuleBase EngineModule;
  Car2DSuspensionModuleBase SuspensionModule;
  Car2DPowerModuleBase TurboModule;

  template <class V>
  void Fields(V& v) {
    /* The modules are visited under these keys; courotine_ is left out, so a visitor never sees
       it. */
    v("EngineModule", EngineModule);
    v("SuspensionModule", SuspensionModule);
    v("TurboModule", TurboModule);
  }

  void OnStart() override;
  void Accelerate(float) {}
  void Rotate(float) {}
  void Turbo(bool) {}
  void Jump(bool) {}
  void Fire() {}
  void Courotine(engine::Routine routine, bool play);

 private:
  /* Set when Courotine starts a routine, so that a later call with play false can stop it. */
  engine::RoutineHandle courotine_;
};
