/*
 * Breaks a wreck on contact with an object tagged "CarMainChild", swapping its sprite, disabling
 * its box and playing the effects. isCarDestroyed is set before any of that, so later contacts
 * leave early.
 */
#include "race/objects/props/hazards/CarDestroy.h"

#include "core/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"
#include "race/objects/ObjectActor.h"
#include "race/pools/Pool.h"

ENGINE_REGISTER_COMPONENT(CarDestroy);

using engine::Collider2D;

void CarDestroy::OnStart() {
  Body = GetComponent<engine::CollectionSprite>();
  Box = GetComponent<Collider2D>();
}

void CarDestroy::OnContactBegin(const engine::Collision2D& collision) {
  if (!collision.object().CompareTag("CarMainChild")) return;
  if (!OnlyCarDestroy && collision.relativeVelocity.Length() <= 5) return;
  if (isCarDestroyed) return;
  isCarDestroyed = true;
  if (engine::CollectionSprite* body = Body.get()) {
    std::string name = body->spriteName();
    // The last character of the sprite name is replaced by "1", so "wreck0" would become "wreck1".
    // The empty check matters because pop_back on an empty string is undefined.
    if (!name.empty()) name.pop_back();
    body->SetSprite(name + "1");
  }
  if (Collider2D* box = Box.get()) box->SetEnabled(false);
  if (auto* actor = GetComponent<ObjectActor>()) Pool::Animate(actor->explosion, transform().position());
  Audio::PlayAsync("crash_car1");
}
