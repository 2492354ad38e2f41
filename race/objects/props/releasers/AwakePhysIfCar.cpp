/*
 * Makes the listed bodies dynamic when the player car enters, relying on MakeDynamic to skip empty
 * references, then deactivates its own object.
 */
#include "race/objects/props/releasers/AwakePhysIfCar.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(AwakePhysIfCar);

using engine::Collider2D;

void AwakePhysIfCar::OnTriggerBegin(Collider2D& other) {
  if (!IsPlayerCarPart(other.object())) return;
  for (const auto& ref : KinematicObjects) MakeDynamic(ref.get());
  object().SetActive(false);
}
