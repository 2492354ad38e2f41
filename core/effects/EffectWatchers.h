#pragma once
// Watchers that keep effects tidy: a pooled effect switches itself off once its particles have
// died (3 seconds at the latest), a lost car part once no camera sees it, and an effect that must
// play on while the game is paused runs its particles on real time.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class ParticleSystem;
class Renderer;
}  // namespace engine

class DeactivateParticle : public engine::Component {
 public:
  void OnEnable() override;
  template <class V>
  void Fields(V&) {}

 private:
  engine::Routine Watch();
};

class DisableOnInvisible : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Renderer>> rends;

  void OnEnable() override;
  template <class V>
  void Fields(V& v) {
    v("rends", rends);
  }

 private:
  engine::Routine Watch();
};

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
