#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

/// Gives itself a body and pushes it towards -x, again at every wheel that enters.
class Pumper : public engine::Component {
 public:
  float speed = 0;
  engine::Ref<engine::Transform> Target;
  bool activate = false;
  engine::Ref<engine::Rigidbody2D> rb2d;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("Target", Target);
  }

 private:
  void Push();
};
