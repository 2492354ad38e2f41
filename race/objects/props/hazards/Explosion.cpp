/*
 * Keeps the particle object hidden from the start until something on the car layer enters. After
 * that it is not switched off here, so later entries just activate it again.
 */
#include "race/objects/props/hazards/Explosion.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(Explosion);

using engine::Collider2D;
using engine::SceneObject;

void Explosion::OnStart() {
  if (SceneObject* p = ParticleObj.get()) p->SetActive(false);
}

void Explosion::OnTriggerBegin(Collider2D& other) {
  if (!OnLayer(other.object(), GameLayers::kCar)) return;
  if (SceneObject* p = ParticleObj.get()) p->SetActive(true);
}
