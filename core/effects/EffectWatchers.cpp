/*
 * Three components that share no state. Two start a routine on enabling, which polls a condition
 * and ends by deactivating its own object. The third has no routine: it advances its particle
 * system by hand, once per frame, from the real-time clock.
 */
#include "core/effects/EffectWatchers.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(DeactivateParticle);
ENGINE_REGISTER_COMPONENT(DisableOnInvisible);
ENGINE_REGISTER_COMPONENT(IgnorePauseParticle);

void DeactivateParticle::OnEnable() { StartRoutine(Watch()); }

engine::Routine DeactivateParticle::Watch() {
  engine::Ref<engine::ParticleSystem> system = GetComponent<engine::ParticleSystem>();
  if (!system) {
    object().SetActive(false);
    co_return;
  }
  for (float budget = 3; budget > 0;) {
    co_await engine::WaitSeconds{0.5f};
    budget -= 0.5f;
    // The reference is tested again after each wait, because the particle system may have gone in
    // the meantime.
    if (!system || !system->IsAlive(true) || budget <= 0) {
      object().SetActive(false);
      co_return;
    }
  }
}

void DisableOnInvisible::OnEnable() {
  // Filled only while empty, so a later enabling reuses the renderers found the first time.
  if (rends.empty())
    for (engine::Renderer* r : object().GetComponentsInChildren<engine::Renderer>()) rends.emplace_back(r);
  if (rends.empty()) return;
  StartRoutine(Watch());
}

engine::Routine DisableOnInvisible::Watch() {
  co_await engine::WaitFrames{2};
  for (;;) {
    bool seen = false;
    for (const auto& ref : rends)
      if (const engine::Renderer* r = ref.get()) seen = seen || r->isVisible();
    if (!seen) {
      object().SetActive(false);
      co_return;
    }
    co_await engine::WaitFrames{4};
  }
}

void IgnorePauseParticle::OnCreate() {
  particle = GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* p = particle.get()) p->SetSortingLayerName("Particles");
}

// Without this the first step would cover the whole time since start-up, as `lastTime` begins at
// 0.
void IgnorePauseParticle::OnStart() { lastTime = engine::Time::realtimeSinceStartup(); }

void IgnorePauseParticle::OnFrame() {
  const double now = engine::Time::realtimeSinceStartup();
  if (engine::ParticleSystem* p = particle.get()) p->Simulate(static_cast<float>(now - lastTime), true, false);
  lastTime = now;
}
