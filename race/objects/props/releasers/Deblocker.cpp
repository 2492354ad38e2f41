/*
 * Sets the body's gravity scale to -gravity on a car's entry and arms a countdown; OnFrame later
 * restores it and moves Target to the default layer.
 */
#include "race/objects/props/releasers/Deblocker.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(Deblocker);

using engine::Collider2D;

void Deblocker::OnTriggerBegin(Collider2D& other) {
  if (!OnLayer(other.object(), GameLayers::kCar)) return;
  if (engine::Rigidbody2D* body = rb2d.get()) body->SetGravityScale(-gravity);
  activate = true;
}

void Deblocker::OnFrame() {
  if (!activate) return;
  timer -= 1;
  // The restore waits for a negative timer: starting at 2, it goes 1, 0, -1 and fires on the third
  // frame.
  if (timer >= 0) return;
  if (engine::Rigidbody2D* body = rb2d.get()) body->SetGravityScale(gravity);
  activate = false;
  if (engine::Transform* t = Target.get()) t->object().SetLayer(GameLayers::Index(GameLayers::kDefault));
}
