#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
}  // namespace engine

/// Lights its particle object every time the player car enters.
class Explosion : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> ParticleObj;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("ParticleObj", ParticleObj);
  }
};
