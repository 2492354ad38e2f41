/*
 * Grows Target in fixed steps, with _Time counting frames instead of seconds.
 */
#include "race/objects/props/movers/Appear.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(Appear);

using engine::Vector3;

engine::Routine Appear::Change() {
  // With _Time 3 the scale gains 0.2 three times, so 1.0 becomes 1.6.
  while (_Time > 0) {
    engine::Transform* target = Target.get();
    if (!target) co_return;
    target->SetLocalScale(target->localScale() + Vector3{0.2f, 0.2f, 0});
    _Time -= 1;
    co_await engine::NextFrame{};
  }
  isChanged = true;
}
