/*
 * Runs a bird through two phases, flight and fall, inside one routine started when it becomes
 * visible. The collider is off until then, and the trigger callback ends the flight by clearing
 * isLive.
 */
#include "race/objects/props/movers/BirdScript.h"

#include "core/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"

ENGINE_REGISTER_COMPONENT(BirdScript);

using engine::Collider2D;

void BirdScript::SetCollider(bool enabled) {
  if (auto* c = GetComponent<Collider2D>()) c->SetEnabled(enabled);
}

void BirdScript::OnStart() { SetCollider(false); }

void BirdScript::OnVisible() {
  SetCollider(true);
  object().SetActive(true);
  StartRoutine(Fly());
}

void BirdScript::OnInvisible() {
  SetCollider(false);
  object().SetActive(false);
}

void BirdScript::OnTriggerBegin(Collider2D&) {
  if (!isLive) return;
  if (!Sound.empty()) Audio::Play(Sound, 0.6f);
  isLive = false;
}

engine::Routine BirdScript::Fly() {
  while (isLive) {
    co_await engine::NextPhysicsStep{};
    // isLive is checked again because a hit may arrive during the wait; the bird then falls
    // without another flight step.
    if (isLive) transform().Translate(Speed);
  }
  // FallTime is in seconds and is used up: at a 0.02 s physics step, 5 lasts about 250 steps.
  while (FallTime > 0) {
    co_await engine::NextPhysicsStep{};
    FallTime -= engine::Time::fixedDeltaTime();
    transform().Translate(FallSpeed);
    transform().Rotate(20);
  }
  object().SetActive(false);
}
