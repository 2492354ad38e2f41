/*
 * Enabling the object starts a polling routine that ends by deactivating it.
 */
#include "core/effects/DeactivateParticle.h"

#include "engine/core/Registry.h"
#include "engine/render/ParticleSystem.h"

ENGINE_REGISTER_COMPONENT(DeactivateParticle);

void DeactivateParticle::OnEnable() { StartRoutine(Watch()); }

engine::Routine DeactivateParticle::Watch() {
  engine::Ref<engine::ParticleSystem> system = GetComponent<engine::ParticleSystem>();
  if (!system) {
    object().SetActive(false);
    co_return;
  }
  // Going from 3 down in steps of 0.5 gives at most six checks; the sixth leaves a budget of 0 and
  // deactivates even a living effect.
  for (float budget = 3; budget > 0;) {
    co_await engine::WaitSeconds{0.5f};
    budget -= 0.5f;
    if (!system || !system->IsAlive(true) || budget <= 0) {
      object().SetActive(false);
      co_return;
    }
  }
}
