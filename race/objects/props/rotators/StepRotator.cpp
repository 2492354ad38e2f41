/*
 * Turns a body in timed steps for as long as a car-layer collider stays in the trigger.
 * OnTriggerStay keeps asking, and `moving` lets a new Turn start only after the last has ended.
 */
#include "race/objects/props/rotators/StepRotator.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(StepRotator);

using engine::Collider2D;

void StepRotator::OnCreate() {
  // Without an assigned target, the component turns the body on its own object.
  if (!_target) _target = GetComponent<engine::Rigidbody2D>();
}

void StepRotator::OnTriggerStay(Collider2D& other) {
  if (!OnLayer(other.object(), GameLayers::kCar)) return;
  if (Once && triggered) return;
  triggered = true;
  if (!moving) StartRoutine(Turn());
}

engine::Routine StepRotator::Turn() {
  if (moving) co_return;
  moving = true;
  float progress = 0;
  while (progress < 1) {
    co_await engine::NextFrame{};
    const float dt = engine::Time::deltaTime();
    progress += dt / rotateTime;
    // Progress and angle advance by the same share of the frame: with `dx` 90, `rotateTime` 2 and
    // a 0.5 s frame, that is a quarter and 22.5 degrees.
    if (engine::Rigidbody2D* body = _target.get()) TurnBody(*body, dx / rotateTime * dt);
  }
  moving = false;
}
