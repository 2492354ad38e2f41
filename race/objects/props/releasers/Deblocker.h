#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

/// Reverses a body's gravity for `timer` frames when the player car enters. The timer is not
/// restored, so a later entry reverses it for one frame only.
class Deblocker : public engine::Component {
 public:
  int32_t timer = 0;
  float gravity = 1;
  engine::Ref<engine::Transform> Target;
  bool activate = false;
  engine::Ref<engine::Rigidbody2D> rb2d;

  void OnTriggerBegin(engine::Collider2D& other) override;
  void OnFrame() override;
  template <class V>
  void Fields(V& v) {
    v("timer", timer);
    v("gravity", gravity);
    v("Target", Target);
    v("rb2d", rb2d);
  }
};
