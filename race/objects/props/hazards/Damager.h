#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
struct Collision2D;
}  // namespace engine

/// Takes `damage` from the player car at every contact of its body or parts.
class Damager : public engine::Component {
 public:
  int32_t damage = 10;

  void OnContactBegin(const engine::Collision2D& collision) override;
  template <class V>
  void Fields(V& v) {
    v("damage", damage);
  }
};
