/*
 * Launches rocket bodies handed in by the caller and counts ammunition in a Barrel. Both Fire
 * overloads lead to FireOnce, the one place that checks the module's state and launches a rocket;
 * the draw from the store is made in Fire. InitAI sets up an opponent and starts the AI routine,
 * which compares positions once per frame.
 */
#include "cars/component/NEWCar2DWeaponModuleBase.h"

#include <algorithm>

#include "cars/ModuleRules.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "race/objects/IItemBase.h"

ENGINE_REGISTER_COMPONENT(NEWCar2DWeaponModuleBase);

void NEWCar2DWeaponModuleBase::Init(engine::Transform* muzzle, std::function<void()> storeCallback,
                                    std::function<void(engine::Transform*)> shotCallback) {
  _Barrel().callback = std::move(storeCallback);
  ShootCallback = std::move(shotCallback);
  Body = muzzle;
  SetModuleInited(true);
}

void NEWCar2DWeaponModuleBase::InitAI(engine::Transform* body, int rocketType, float range, engine::Transform* quarry,
                                      std::function<void()> storeCallback) {
  // A negative type leaves the opponent unarmed: the store is emptied and the rest of the set-up,
  // including the inited switch, is skipped.
  if (rocketType < 0) {
    _Barrel().SetValue(0);
    return;
  }
  _Barrel().callback = std::move(storeCallback);
  Body = body;
  Radius = range;
  AddTarget(quarry);
  MainCar = quarry;
  isAI = true;
  SetModuleInited(true);
  onModuleEnable();
}

std::optional<engine::Vector2> NEWCar2DWeaponModuleBase::AimFrom() { return transform().position().xy(); }

void NEWCar2DWeaponModuleBase::FireOnce(engine::Rigidbody2D* rocket, engine::Vector2 point, engine::Vector2 direction,
                                        std::optional<float> force) {
  if (!rocket || !moduleInited() || !moduleEnabled() || _Barrel().Value() <= 0) return;
  float power = force.value_or(StartPower);
  engine::SceneObject& item = rocket->object();
  // Only x and y change; the rocket keeps its depth. The move comes before activation so that it
  // does not appear at its old place.
  item.transform().SetPosition({point, item.transform().position().z});
  if (!item.activeSelf()) item.SetActive(true);
  // The rocket starts with the car's velocity and the force adds to it. Only a Rigidbody2D on
  // Body's own object counts; without one the rocket keeps the velocity it had.
  if (Body)
    if (auto* own = Body->object().GetComponent<engine::Rigidbody2D>()) rocket->SetVelocity(own->velocity());
  // Only the first component that is an IItemBase is launched. A rocket without one still gets the
  // force below.
  for (const auto& c : item.components())
    if (auto* launchable = dynamic_cast<IItemBase*>(c.get())) {
      launchable->Go(point, Target(), false);
      break;
    }
  rocket->AddForce(direction * power);
  if (ShootCallback) ShootCallback(&item.transform());
}

void NEWCar2DWeaponModuleBase::Fire(engine::Rigidbody2D* rocket, engine::Vector2 point, engine::Vector2 direction,
                                    std::optional<float> force) {
  FireOnce(rocket, point, direction, force);
  // Drawn after the shot: with 1 left, drawing first would empty the store and FireOnce would
  // refuse.
  _Barrel().Use(1.0f);
}

void NEWCar2DWeaponModuleBase::Fire(const std::vector<engine::Ref<engine::Rigidbody2D>>& rockets, float shotPesSec,
                                    engine::Vector2 point, engine::Vector2 direction, std::optional<float> force) {
  StartRoutine(Volley(rockets, shotPesSec, point, direction, force));
  _Barrel().Use(1.0f);
}

// The list is taken by value because the routine goes on after Fire has returned, when a reference
// to the caller's list could dangle.
engine::Routine NEWCar2DWeaponModuleBase::Volley(std::vector<engine::Ref<engine::Rigidbody2D>> rockets, float shotPesSec,
                                                 engine::Vector2 point, engine::Vector2 direction, std::optional<float> force) {
  for (const auto& rocket : rockets) {
    FireOnce(rocket.get(), point, direction, force);
    // No rate, no wait that lasts for ever and no division by zero: the volley ends at its first.
    if (!(shotPesSec > 0)) co_return;
    // A rate of 4 waits 0.25 seconds between rockets.
    co_await engine::WaitSeconds{1.0f / shotPesSec};
  }
}

void NEWCar2DWeaponModuleBase::onModuleEnable() {
  if (!isAI || !isActiveAndEnabled()) return;
  ai_.Stop();
  ai_ = StartRoutine(AI());
}

engine::Routine NEWCar2DWeaponModuleBase::AI() {
  while (moduleEnabled()) {
    // Needs a whole round, while FireOnce accepts any value above 0.
    if (MainCar && Body && _Barrel().Value() >= 1 &&
        engine::Vector2::Distance(Body->position().xy(), MainCar->position().xy()) <= Radius &&
        Body->position().x < MainCar->position().x)
      engine::Log::Error("AIShoot");
    co_await engine::NextFrame{};
  }
}
