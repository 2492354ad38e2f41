/*
 * Drives a set of wheels on request through Move or, for an opponent, from a routine. Both the
 * inited and the enable hook call StartAI, so the routine starts again after the module was
 * switched off.
 */
#include "cars/component/NEWCar2DEngineModuleBase.h"

#include "cars/ModuleRules.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(NEWCar2DEngineModuleBase);

void NEWCar2DEngineModuleBase::Init(const RigidbodyList& wheels, engine::SceneObject*) {
  Wheels = wheels;
  SetModuleInited(true);
}

void NEWCar2DEngineModuleBase::InitAI(const RigidbodyList& wheels, int) {
  // Set before the module is marked inited, because StartAI does nothing while isAI is false.
  isAI = true;
  Wheels = wheels;
  SetModuleInited(true);
}

void NEWCar2DEngineModuleBase::ChangeDifficult(int dif) {
  float factor = ModuleRules::DifficultyFactor(dif);
  MaxSpeed *= factor;
  Torque *= factor;
  IsConfigured = true;
}

void NEWCar2DEngineModuleBase::Break(bool onoff, engine::SceneObject*) {
  if (!moduleInited()) return;
  for (const auto& wheel : Wheels)
    if (wheel) wheel->SetConstraints(onoff ? engine::RigidbodyConstraints2D::FreezeRotation : engine::RigidbodyConstraints2D::None);
}

void NEWCar2DEngineModuleBase::Move(float direction) {
  if (!moduleInited() || !moduleEnabled() || Wheels.empty()) return;
  Speed = ModuleRules::Drive(Wheels, direction, Torque, MaxSpeed);
}

void NEWCar2DEngineModuleBase::StartAI() {
  if (!isAI || !isActiveAndEnabled()) return;
  // Stopping the earlier routine keeps two of them from driving the same wheels.
  ai_.Stop();
  ai_ = StartRoutine(AIEngine());
}

engine::Routine NEWCar2DEngineModuleBase::AIEngine() {
  // ChangeDifficult multiplies the values in place, so IsConfigured keeps a restarted routine from
  // scaling them twice.
  if (!IsConfigured) ChangeDifficult(Difficult);
  while (moduleEnabled()) {
    Move(static_cast<float>(Dir));
    co_await engine::NextFrame{};
  }
}
