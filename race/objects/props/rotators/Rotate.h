#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Transform.h"

/// Turns its own transform by `speed` degrees every frame (so faster at a higher frame rate).
class Rotate : public engine::Component {
 public:
  float speed = 1.01f;
  void OnFrame() override { transform().Rotate(speed); }
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
  }
};
