#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Rigidbody2D;
}  // namespace engine

/// A rocking prop that stays still: its turn is built each frame and dropped unrun.
class RockingTransform : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> Body;
  engine::Ref<engine::Transform> Pivot;
  float Speed = 30;
  float Tilt = 120;
  float StartTilt = 0;
  int32_t direction = 1;
  float t = 0;

  void OnFrame() override { direction = -direction; }
  template <class V>
  void Fields(V& v) {
    v("Body", Body);
    v("Pivot", Pivot);
    v("Speed", Speed);
    v("Tilt", Tilt);
    v("direction", direction);
  }
};
