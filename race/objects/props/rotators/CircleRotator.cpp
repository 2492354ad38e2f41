/*
 * Turns a body once, in physics steps, after an accepted collider enters the trigger.
 * OnTriggerBegin filters through the virtual ReactsTo and starts the Turn routine, while the
 * virtual Audible decides whether sounds play, so a subclass can change both without touching the
 * turn.
 */
#include "race/objects/props/rotators/CircleRotator.h"

#include <cmath>

#include "core/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(CircleRotator);

using engine::Collider2D;

void CircleRotator::OnStart() {
  if (engine::Rigidbody2D* body = Body.get()) StartTilt = body->transform().rotation();
}

bool CircleRotator::ReactsTo(const engine::SceneObject& other) const { return OnLayer(other, GameLayers::kWheels); }

void CircleRotator::OnTriggerBegin(Collider2D& other) {
  if (!ReactsTo(other.object())) return;
  if (Audible()) PlayByName(StartSound);
  if (!rotated) StartRoutine(Turn());
}

engine::Routine CircleRotator::Turn() {
  // Set before the first wait, so a second wheel entering during the turn cannot start another;
  // nothing here clears it.
  rotated = true;
  t = std::fabs(Tilt);
  while (t > 0) {
    co_await engine::NextPhysicsStep{};
    const float step = engine::Time::fixedDeltaTime();
    if (engine::Rigidbody2D* body = Body.get()) TurnBody(*body, Tilt > 0 ? Speed * step : -Speed * step);
    // `t` holds the degrees left and ignores direction: 120 at speed 30 takes about four seconds,
    // and a negative Tilt only reverses the turn.
    t -= std::fabs(Speed * step);
  }
  if (Audible()) PlayByName(FinishSound);
}
