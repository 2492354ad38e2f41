/*
 * Frees a body when an accepted object enters the trigger. ReactsTo alone decides what is
 * accepted, so a subclass can change the filter and keep the release.
 */
#include "race/objects/props/releasers/Deblocker_For_Car.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(Deblocker_For_Car);

using engine::Collider2D;
using engine::SceneObject;

bool Deblocker_For_Car::ReactsTo(const SceneObject& other) const { return OnLayer(other, GameLayers::kCar); }

void Deblocker_For_Car::OnTriggerBegin(Collider2D& other) {
  if (!ReactsTo(other.object())) return;
  engine::Rigidbody2D* body = Body.get();
  MakeDynamic(body);
  // The layer change applies to the body's object, not this trigger's, and needs the null check
  // that MakeDynamic does for itself.
  if (DisableLayer && body) StopColliding(body->object());
}
