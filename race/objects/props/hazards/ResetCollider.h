#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
struct Collision2D;
}  // namespace engine

/// Switches its object off when it touches the ground.
class ResetCollider : public engine::Component {
 public:
  void OnContactBegin(const engine::Collision2D& collision) override;
  template <class V>
  void Fields(V&) {}
};
