#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

/// A magic circle that stays still: its turn is built each frame and dropped unrun.
class MagicCircle : public engine::Component {
 public:
  uint32_t CollideLayers = 0;
  engine::Ref<engine::Transform> Target;
  float Step = 1;
  float RZ = 180;
  double SX = 1, SY = 1;
  int32_t Xdir = -1, Ydir = 1;
  float rotationSpeed = 75;

  template <class V>
  void Fields(V& v) {
    v("CollideLayers", CollideLayers);
    v("Target", Target);
    v("Step", Step);
    v("rotationSpeed", rotationSpeed);
  }
};
