/*
 * Builds a self-driving car at start from whichever modules sit on its object. It first gathers
 * wheels and bodies from the hierarchy, then initialises each module found, and only then enables
 * them and starts the ghost recording. A module that is absent is skipped, so a partial car still
 * starts.
 */
#include "devtools/ComponentCarDriver.h"

#include "cars/component/NEWCar2DEngineModuleBase.h"
#include "cars/component/NEWCar2DGhostModuleBase.h"
#include "cars/component/NEWCar2DHealthModuleBase.h"
#include "cars/component/NEWCarComponentDamage.h"
#include "cars/component/NEWCar2DPowerModuleBase.h"
#include "cars/component/NEWCar2DSuspensionModuleBase.h"
#include "cars/component/NEWCar2DWeaponModuleBase.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(ComponentCarDriver);

void ComponentCarDriver::OnStart() {
  engine::SceneObject& car = object();
  auto* body = car.GetComponent<engine::Rigidbody2D>();
  RigidbodyList wheels;
  std::vector<engine::Ref<engine::Transform>> wheelTransforms;
  for (auto* collider : car.GetComponentsInChildren<engine::CircleCollider2D>(true)) {
    // Triggers and colliders on the car's own object are not wheels; a circle collider on a child
    // counts only if that child also has a rigid body.
    if (collider->isTrigger() || &collider->object() == &car) continue;
    if (auto* wheel = collider->object().GetComponent<engine::Rigidbody2D>()) {
      wheels.push_back(wheel);
      wheelTransforms.push_back(&wheel->transform());
    }
  }
  RigidbodyList bodies;
  // Unlike the wheel list, this one takes each body the search returns, with no filter for the
  // hull or the wheels.
  for (auto* b : car.GetComponentsInChildren<engine::Rigidbody2D>()) bodies.push_back(b);

  auto* suspension = car.GetComponent<NEWCar2DSuspensionModuleBase>();
  if (suspension) suspension->InitAI(body, wheels, difficulty);
  if (auto* engineModule = car.GetComponent<NEWCar2DEngineModuleBase>()) {
    engineModule->Difficult = difficulty;
    engineModule->InitAI(wheels, difficulty);
  }
  if (auto* turbo = car.GetComponent<NEWCar2DPowerModuleBase>()) turbo->InitAI(bodies, nullptr, difficulty);
  if (auto* health = car.GetComponent<NEWCar2DHealthModuleBase>()) {
    health->Init(nullptr, nullptr);
    for (auto* part : car.GetComponentsInChildren<NEWCarComponentDamage>(true)) {
      part->Init(0);
      // Each part reports its damage to the one shared pool. The handler keeps a plain pointer, so
      // health must exist for as long as parts can raise the event.
      part->ElementDamageEvent.Add([health](uint8_t, float damage) { health->ChangeHealth(damage); });
    }
  }
  if (auto* weapon = car.GetComponent<NEWCar2DWeaponModuleBase>()) weapon->Init(&car.transform(), nullptr, nullptr);
  auto* ghost = car.GetComponent<NEWCar2DGhostModuleBase>();
  if (ghost) ghost->Init(wheelTransforms, &car.transform(), "ComponentCarTest_0", 0, 0, 0, 0, 0, {}, -1, -1);

  // Enabling comes after every Init above, so no module is switched on before it has its wheels
  // and bodies. The ghost is left out and started through StartRecording instead.
  for (auto* module : car.GetComponents<NEWCar2DModuleBase>())
    if (module != ghost) module->SetModuleEnabled(true);
  if (ghost) ghost->StartRecording();
}
