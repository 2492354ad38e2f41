/*
 * Runs a car's turbo from a Barrel tank. UsePower only sets isUsed; OnFrame reads that flag,
 * pushes the bodies and passes it on to the tank. For an opponent, the AIPower routine calls
 * UsePower in physics steps, so the same checks apply to it.
 */
#include "cars/component/NEWCar2DPowerModuleBase.h"

#include <cmath>

#include "cars/ModuleRules.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(NEWCar2DPowerModuleBase);

void NEWCar2DPowerModuleBase::Init(const RigidbodyList& bodyes, std::function<void()> callback) {
  Body = bodyes;
  _Barrel().callback = std::move(callback);
  SetModuleInited(true);
}

void NEWCar2DPowerModuleBase::InitAI(const RigidbodyList& bodyes, std::function<void()> callback, int diff) {
  _Barrel().callback = std::move(callback);
  isAI = true;
  Body = bodyes;
  Difficult = diff;
  SetModuleInited(true);
  // Called directly because the module may have been enabled before isAI was set, and then no
  // further rising edge would start the routine. Difficult must be set by now, as the routine
  // reads it.
  onModuleEnable();
}

void NEWCar2DPowerModuleBase::UpdateModuleValue(float coefficient) {
  Barrel& tank = _Barrel();
  tank.MaxValue = coefficient * 100;
  tank.SetValue(coefficient * 100);
}

void NEWCar2DPowerModuleBase::ChangeDifficult(int dif) {
  ModuleRules::HarderTurbo(dif, Power, MinSpeedToUseAI, _Barrel());
  IsConfigured = true;
}

void NEWCar2DPowerModuleBase::UsePower(bool _isUse) {
  if (!moduleEnabled() || !moduleInited()) return;
  // Cleared first, so that each early return below leaves the turbo off.
  isUsed = false;
  if (!_isUse) return;
  if (Body.empty()) {
    engine::Log::Error("NEWCar2DPowerModuleBase no rigidBody!");
    return;
  }
  Barrel& tank = _Barrel();
  if (std::fabs(tank.Value()) < 0.05f) {
    // An exact zero is what AIPower tests for.
    tank.SetValue(0);
    return;
  }
  isUsed = true;
}

engine::Vector2 NEWCar2DPowerModuleBase::PowerDirection() const {
  if (Body.empty() || !Body.front()) return {};
  return ModuleRules::PushDirection(Body, Angle * 30.0f) * static_cast<float>(Dir);
}

void NEWCar2DPowerModuleBase::UsePowerImmediately() {
  engine::Vector2 direction = PowerDirection();
  float dt = engine::Time::deltaTime();
  // The mass factor gives light and heavy bodies the same acceleration: Power 10, mass 2 and a
  // frame of 0.02 s make a force of 0.4.
  for (const auto& ref : Body)
    if (engine::Rigidbody2D* body = ref.get()) body->AddForce(direction * Power * body->mass() * dt, _forceMode);
}

void NEWCar2DPowerModuleBase::OnFrame() {
  if (isUsed) UsePowerImmediately();
  _Barrel().Use(isUsed);
}

void NEWCar2DPowerModuleBase::onModuleEnable() {
  if (!isAI || !isActiveAndEnabled()) return;
  ai_.Stop();
  ai_ = StartRoutine(AIPower());
}

engine::Routine NEWCar2DPowerModuleBase::AIPower() {
  // IsConfigured keeps a restarted routine from applying the difficulty a second time.
  if (!IsConfigured) ChangeDifficult(Difficult);
  bool boosting = false;
  while (moduleEnabled()) {
    Barrel& tank = _Barrel();
    if (tank.Value() != 0)
      if (std::optional<bool> use = ModuleRules::AutoTurbo(tank.Value(), tank.MaxValue, tank.UsageValue, boosting)) UsePower(*use);
    co_await engine::NextPhysicsStep{};
  }
}
