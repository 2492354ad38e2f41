/*
 * Finds the particle system on creation, takes the clock at the start and then steps the particles
 * by the real time between frames.
 */
#include "core/effects/IgnorePauseParticle.h"

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(IgnorePauseParticle);

void IgnorePauseParticle::OnCreate() {
  particle = GetComponent<engine::ParticleSystem>();
  if (engine::ParticleSystem* p = particle.get()) p->SetSortingLayerName("Particles");
}

void IgnorePauseParticle::OnStart() { lastTime = engine::Time::realtimeSinceStartup(); }

void IgnorePauseParticle::OnFrame() {
  const double now = engine::Time::realtimeSinceStartup();
  // Subtracted as double and narrowed afterwards: the small difference fits a float well, a clock
  // value after a long run less so.
  if (engine::ParticleSystem* p = particle.get()) p->Simulate(static_cast<float>(now - lastTime), true, false);
  lastTime = now;
}
