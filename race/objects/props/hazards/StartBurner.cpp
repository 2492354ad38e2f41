/*
 * Activates its particle objects when something on the car layer enters. Only ParticleObj is
 * hidden at start; members of the list keep the state they already have.
 */
#include "race/objects/props/hazards/StartBurner.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(StartBurner);

using engine::Collider2D;
using engine::SceneObject;

void StartBurner::OnStart() {
  if (SceneObject* p = ParticleObj.get()) p->SetActive(false);
}

void StartBurner::OnTriggerBegin(Collider2D& other) {
  if (!OnLayer(other.object(), GameLayers::kCar)) return;
  // With Once false, `played` has no effect and every entry activates the objects again.
  if (Once && played) return;
  if (SceneObject* p = ParticleObj.get()) p->SetActive(true);
  for (const auto& ref : ParticlesObj)
    if (SceneObject* o = ref.get()) o->SetActive(true);
  played = true;
}
