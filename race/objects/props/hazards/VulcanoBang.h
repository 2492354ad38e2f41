#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
struct Collision2D;
}  // namespace engine

/// A volcano: every car that touches it sets off a ground explosion beside its parent.
class VulcanoBang : public engine::Component {
 public:
  void OnContactBegin(const engine::Collision2D& collision) override;
  template <class V>
  void Fields(V&) {}
};
