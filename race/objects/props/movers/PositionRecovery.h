#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

/// Copies another transform's local position onto its own after each frame's updates.
class PositionRecovery : public engine::Component {
 public:
  engine::Ref<engine::Transform> Obj;
  void OnLateFrame() override;
  template <class V>
  void Fields(V& v) {
    v("Obj", Obj);
  }
};
