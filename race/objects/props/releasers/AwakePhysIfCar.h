#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

/// Wakes a list of kinematic bodies when the player car's body or parts enter, then goes.
class AwakePhysIfCar : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Rigidbody2D>> KinematicObjects;

  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("KinematicObjects", KinematicObjects);
  }
};
