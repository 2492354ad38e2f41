#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider2D;
}  // namespace engine

/// Lights its particle object (and a list of others) when the player car enters; once by default.
class StartBurner : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> ParticleObj;
  std::vector<engine::Ref<engine::SceneObject>> ParticlesObj;
  bool Once = true;
  bool played = false;
  std::vector<engine::Ref<engine::Transform>> Picked;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("ParticleObj", ParticleObj);
    v("ParticlesObj", ParticlesObj);
    v("Once", Once);
  }
};
