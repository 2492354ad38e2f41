#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

/// While the player car stays in its trigger, turns its body by `dx` over `rotateTime` seconds,
/// again and again (only once with `Once`).
class StepRotator : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> _target;
  float dx = 90;
  float rotateTime = 2;
  bool Once = false;
  bool triggered = false;
  float NextAngle = 0;
  bool moving = false;

  void OnCreate() override;
  void OnTriggerStay(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("_target", _target);
    v("dx", dx);
    v("rotateTime", rotateTime);
    v("Once", Once);
  }

 private:
  engine::Routine Turn();
};
