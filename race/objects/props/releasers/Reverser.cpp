/*
 * Counts frames down in `timer` and negates the body's gravity scale whenever the count drops
 * below zero.
 */
#include "race/objects/props/releasers/Reverser.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

ENGINE_REGISTER_COMPONENT(Reverser);

void Reverser::OnStart() { timer = time; }

void Reverser::OnFrame() {
  timer -= 1;
  // With `time` = 2 the counter reads 1, 0, -1, so the flip comes on every third frame.
  if (timer >= 0) return;
  if (engine::Rigidbody2D* body = rb2d.get()) body->SetGravityScale(-body->gravityScale());
  timer = time;
}
