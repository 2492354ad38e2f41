#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
}  // namespace engine

/// Runs its particle system on real time, so the effect plays on while the game is paused.
class IgnorePauseParticle : public engine::Component {
 public:
  double lastTime = 0;
  engine::Ref<engine::ParticleSystem> particle;

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  template <class V>
  void Fields(V&) {}
};
