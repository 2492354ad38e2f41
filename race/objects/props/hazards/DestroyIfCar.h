#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class Collider2D;
}  // namespace engine

/// Removes its object from the scene when the player car's body or parts enter. Such objects are
/// never ones the activator collects.
class DestroyIfCar : public engine::Component {
 public:
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V&) {}
};
