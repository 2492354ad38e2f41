/*
 * Asks the world to destroy this object as soon as a collider tagged as the player car's body or
 * part enters.
 */
#include "race/objects/props/hazards/DestroyIfCar.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(DestroyIfCar);

using engine::Collider2D;

void DestroyIfCar::OnTriggerBegin(Collider2D& other) {
  if (IsPlayerCarPart(other.object())) world().Destroy(object());
}
