/*
 * Connects level objects to the car controllers. Requests about the player car go through the
 * race's own reference, while a hit climbs from the struck part to the controller above it, so the
 * damage lands on the car that owns the part.
 */
#include "race/objects/RaceCars.h"

#include "cars/ai/Car2DAIController.h"
#include "cars/player/Car2DController.h"
#include "race/RaceManager.h"
#include "race/camera/CarFollow.h"

namespace {

Car2DController* PlayerCar() {
  RaceManager* race = RaceManager::instance();
  return race ? race->carController.get() : nullptr;
}

}  // namespace

engine::Transform* RaceCars::PlayerWeaponTarget() {
  Car2DController* car = PlayerCar();
  return car ? car->WeaponModule.Target() : nullptr;
}

void RaceCars::ChangePlayerHealth(engine::Ref<Car2DController>& carMain, float amount) {
  // Looked up again whenever the reference is empty, so a caller that first asked before the car
  // existed still finds it later.
  if (!carMain) carMain = PlayerCar();
  if (Car2DController* car = carMain.get()) car->HealthModule.ChangeHealth(amount);
}

bool RaceCars::DamagePlayerCarOf(engine::SceneObject& part, float damage) {
  auto* car = part.GetComponentInParent<Car2DController>();
  if (!car) return false;
  if (CarFollow* camera = CarFollow::instance()) camera->Shake();
  car->HealthModule.ChangeHealth(-damage);
  return true;
}

bool RaceCars::DamageOpponentOf(engine::SceneObject& part, float damage, bool& killed) {
  killed = false;
  auto* opponent = part.GetComponentInParent<Car2DAIController>();
  if (!opponent) return false;
  // Read before the damage: a hit that brings 30 down to 0 or below is a kill, while the next one
  // already starts there and is not.
  float before = opponent->HealthModule.Value;
  opponent->HealthModule.ChangeHealth(-damage);
  killed = before > 0 && opponent->HealthModule.Value <= 0;
  return true;
}
