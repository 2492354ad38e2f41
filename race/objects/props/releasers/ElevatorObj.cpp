/*
 * Records the starting position and speed, then makes rb2d dynamic when something on the car layer
 * enters, which leaves the platform's movement to the physics.
 */
#include "race/objects/props/releasers/ElevatorObj.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(ElevatorObj);

using engine::Collider2D;

void ElevatorObj::OnStart() {
  const engine::Vector3 at = transform().position();
  startY = posY = at.y;
  posX = at.x;
  valueSpeed = speed;
}

void ElevatorObj::OnTriggerBegin(Collider2D& other) {
  if (OnLayer(other.object(), GameLayers::kCar)) MakeDynamic(rb2d.get());
}
