#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

/// Lets `Body` fall when the player car enters (and an opponent too, for Freezer); with
/// DisableLayer the body stops colliding.
class Deblocker_For_Car : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> Body;
  bool DisableLayer = false;

  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("Body", Body);
    v("DisableLayer", DisableLayer);
  }

 protected:
  virtual bool ReactsTo(const engine::SceneObject& other) const;
};
