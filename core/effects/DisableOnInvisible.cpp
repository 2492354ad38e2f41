/*
 * Collects the renderers when none are set, then polls their visibility in a routine that ends by
 * deactivating the object.
 */
#include "core/effects/DisableOnInvisible.h"

#include "engine/core/Registry.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(DisableOnInvisible);

void DisableOnInvisible::OnEnable() {
  if (rends.empty())
    for (engine::Renderer* r : object().GetComponentsInChildren<engine::Renderer>()) rends.emplace_back(r);
  // With no renderer nothing could count as seen and the first check would switch the object off,
  // so no watch starts.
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
