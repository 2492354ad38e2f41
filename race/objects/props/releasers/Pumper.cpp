/*
 * Pushes its own body once at start and again whenever something on the wheels layer enters.
 */
#include "race/objects/props/releasers/Pumper.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(Pumper);

using engine::Collider2D;

void Pumper::OnStart() {
  // The body must be stored before Push, which does nothing while rb2d is empty.
  rb2d = object().AddComponent<engine::Rigidbody2D>();
  Push();
}

void Pumper::OnTriggerBegin(Collider2D& other) {
  if (OnLayer(other.object(), GameLayers::kWheels)) Push();
}

void Pumper::Push() {
  // A speed of 5 gives a force of -5 along x.
  if (engine::Rigidbody2D* body = rb2d.get()) body->AddForce({-speed, 0});
}
