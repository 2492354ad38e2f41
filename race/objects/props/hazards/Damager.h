#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
struct Collision2D;
}  // namespace engine
class Car2DController;

/// Takes `damage` from the player car at every contact of its body or parts.
class Damager : public engine::Component {
 public:
  int32_t damage = 10;
  /// The race's player car, looked up on first need.
  engine::Ref<Car2DController> _carMain;

  void OnContactBegin(const engine::Collision2D& collision) override;
  template <class V>
  void Fields(V& v) {
    v("damage", damage);
  }
};
