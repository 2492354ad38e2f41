/*
 * Switches the turbo on and off and applies its push. UsePower sets the barrel's in-use flag and
 * the barrel's own routine does the draining, so the push follows calls to UsePower while the
 * drain follows rendered frames. Init leaves those calls to the owner; InitAI starts AIPower,
 * which makes them itself.
 */
#include "cars/modules/Car2DPowerModuleBase.h"

#include <cmath>

#include "cars/ModuleRules.h"
#include "engine/core/Log.h"

void Car2DPowerModuleBase::SetStartValues(const CarsValues::Turbo& values) {
  Power = values.Power;
  Angle = values.Angle;
  barrel.MaxValue = values.MaxValue;
  barrel.Value = values.Value;
  barrel.UsageValue = values.UsageValue;
  barrel.RestoreTime = values.RestoreTime;
}

void Car2DPowerModuleBase::Init(const std::vector<engine::Ref<engine::Rigidbody2D>>& bodyes) {
  Body = bodyes;
  barrel.Value = barrel.MaxValue;
  BaseValue = barrel.MaxValue;
  Inited = true;
  barrel.Start();
}

void Car2DPowerModuleBase::InitAI(const std::vector<engine::Ref<engine::Rigidbody2D>>& bodyes, int diff) {
  Body = bodyes;
  barrel.Start();
  Difficult = diff;
  // Taken before AIPower starts, because its ChangeDifficult hands the barrel to HarderTurbo.
  BaseValue = barrel.MaxValue;
  Inited = true;
  StartCourotine(AIPower(this, life.watch()));
}

void Car2DPowerModuleBase::UpdateModuleValue(float coefficient) {
  barrel.MaxValue = coefficient;
  barrel.Value = coefficient;
}

void Car2DPowerModuleBase::ChangeDifficult(int dif) {
  ModuleRules::HarderTurbo(dif, Power, MinSpeedToUseAI, barrel);
}

engine::Vector3 Car2DPowerModuleBase::PowerDirection() const {
  return {ModuleRules::PushDirection(Body, Angle * 30.0f), 0};
}

void Car2DPowerModuleBase::UsePower(bool _isUse) {
  if (!Enabled || !Inited) return;
  isUsed = _isUse;
  barrel.Use(_isUse);
  if (!_isUse) return;
  if (Body.empty()) {
    engine::Log::Warning(TypeName() + " no rigidBody!");
    return;
  }
  // Below 0.05 the tank counts as empty and no push is given. The barrel stays in use, so it does
  // not refill until UsePower(false).
  if (std::fabs(barrel.Value) < 0.05f) {
    barrel.Value = 0;
    return;
  }
  UsePowerImmediately();
}

void Car2DPowerModuleBase::UsePowerImmediately() {
  engine::Vector2 direction = PowerDirection().xy();
  // The mass factor gives bodies of different weight the same acceleration in Force mode: with
  // Power 20, masses of 5 and 2 get forces of 100 and 40, and both speed up by 20.
  for (const auto& ref : Body)
    if (engine::Rigidbody2D* body = ref.get()) body->AddForce(direction * Power * body->mass(), _forceMode);
}

engine::Routine Car2DPowerModuleBase::AIPower(Car2DPowerModuleBase* self, std::weak_ptr<void> alive) {
  bool used = false;
  self->ChangeDifficult(self->Difficult);
  while (!alive.expired() && !self->Body.empty() && self->Body.front()) {
    if (!self->Enabled) {
      co_await engine::NextFrame{};
      // The module may have gone during the wait, so the token is tested before self is read
      // again; after the physics step the loop condition does this.
      if (alive.expired()) co_return;
    }
    Barrel& tank = self->barrel;
    if (std::optional<bool> use = ModuleRules::AutoTurbo(tank.Value, tank.MaxValue, tank.UsageValue, used)) self->UsePower(*use);
    co_await engine::NextPhysicsStep{};
  }
}
