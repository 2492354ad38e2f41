/*
 * Moves Target once towards a goal fixed at start. An entry on an accepted layer runs the virtual
 * Change, which subclasses replace, and isChanged blocks further entries only after a change has
 * finished.
 */
#include "race/objects/props/movers/TransformChanging.h"

#include "core/audio/Audio.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(TransformChanging);

using engine::Collider2D;
using engine::Vector3;

void TransformChanging::OnStart() {
  if (engine::Transform* target = Target.get()) {
    _start = target->position();
    _finish = _start + FinishPos;
  }
}

void TransformChanging::PlayStartSound() { PlayByName(StartSound); }

void TransformChanging::OnTriggerBegin(Collider2D& other) {
  if (isChanged) return;
  const int layer = other.object().layer();
  // The range check comes first because shifting a 32-bit value by 32 or more, or by a negative
  // count, is undefined. Layer 3 is accepted when the mask contains 8.
  if (layer < 0 || layer > 31 || !(CollideLayers & (1u << layer))) return;
  PlayStartSound();
  StartRoutine(Change());
  if (DisableLayer)
    if (engine::Transform* target = Target.get()) StopColliding(target->object());
}

engine::Routine TransformChanging::EaseTowardsFinish(bool asScale) {
  float progress = 0;
  for (;;) {
    co_await engine::NextFrame{};
    // Target is fetched again after every wait, and the routine ends without setting isChanged if
    // it is gone.
    engine::Transform* target = Target.get();
    if (!target) co_return;
    progress += engine::Time::deltaTime() / _Time;
    // Each step blends from the current value, not from _start. With _Time 1 and frames of 0.25 s,
    // the remaining distance is multiplied by 0.75, 0.5, 0.25 and finally 0, so the clamped last
    // step lands on the goal.
    const float f = std::min(progress, 1.0f);
    // Appear1's goal is the finish point, taken as a scale.
    if (asScale) target->SetLocalScale(Vector3::Lerp(target->localScale(), _finish, f));
    else target->SetPosition(Vector3::Lerp(target->position(), _finish, f));
    if (progress >= 1) break;
  }
  isChanged = true;
}

engine::Routine TransformChanging::Change() { return EaseTowardsFinish(false); }
