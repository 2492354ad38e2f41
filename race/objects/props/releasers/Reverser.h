/*
 * Holds the countdown state of a component that periodically flips gravity. `time` is the stored
 * setting, while `timer` is running state that OnStart fills and Fields leaves out.
 */
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

/// Flips a body's gravity every `time` + 1 frames.
class Reverser : public engine::Component {
 public:
  int32_t time = 0;
  int32_t timer = 0;
  engine::Ref<engine::Rigidbody2D> rb2d;

  void OnStart() override;
  void OnFrame() override;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("rb2d", rb2d);
  }
};
