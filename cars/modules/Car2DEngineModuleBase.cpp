/*
 * Holds the wheels, the car object and the tuning, and hands each drive step to
 * ModuleRules::Drive. Init starts nothing, so the owner has to call Move itself; InitAI starts a
 * routine that does so. On both paths Move does nothing until Inited and Enabled are set.
 */
#include "cars/modules/Car2DEngineModuleBase.h"

#include <cmath>

#include "cars/ModuleRules.h"

void Car2DEngineModuleBase::Init(const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels, engine::SceneObject* Car) {
  Wheels = wheels;
  car = Car;
  Inited = true;
  BaseMaxSpeed = MaxSpeed;
}

void Car2DEngineModuleBase::ChangeDifficult(int dif) {
  float factor = ModuleRules::DifficultyFactor(dif);
  MaxSpeed *= factor;
  Torque *= factor;
}

void Car2DEngineModuleBase::Break(bool onoff, engine::SceneObject* cars) {
  if (!Inited) return;
  if (!car) car = cars;
  if (!car) return;
  if (auto* body = car->GetComponent<engine::Rigidbody2D>())
    body->SetConstraints(onoff ? engine::RigidbodyConstraints2D::FreezePositionX : engine::RigidbodyConstraints2D::None);
}

void Car2DEngineModuleBase::Move(float direction) {
  if (!Inited || !Enabled || Wheels.empty()) return;
  Speed = ModuleRules::Drive(Wheels, direction, Torque, MaxSpeed);
}

void Car2DEngineModuleBase::InitAI(const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels, int) {
  Wheels = wheels;
  StartCourotine(AIEngine(this, life.watch()));
  Inited = true;
}

engine::Routine Car2DEngineModuleBase::AIEngine(Car2DEngineModuleBase* self, std::weak_ptr<void> alive) {
  self->ChangeDifficult(self->Difficult);
  while (!alive.expired() && !self->Wheels.empty() && self->Wheels.front()) {
    if (self->Enabled) self->Move(1);
    co_await engine::NextPhysicsStep{};
  }
}
