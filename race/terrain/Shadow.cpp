/*
 * Pairs the owner with a pooled shadow, at once or as soon as its size is no longer 0.
 */
#include "race/terrain/Shadow.h"

#include <algorithm>
#include <cmath>

#include "core/GameLayers.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "race/terrain/ShadowPool.h"

ENGINE_REGISTER_COMPONENT(Shadow);

void Shadow::OnEnable() {
  if (size != 0) {
    shadow = ShadowPool::instance().CastShadow(transform(), size);
    return;
  }
  // ShadowPool::Add attaches the component first and sets its size afterwards.
  StartRoutine(WaitForSize());
}

engine::Routine Shadow::WaitForSize() {
  while (size == 0) co_await engine::NextPhysicsStep{};
  shadow = ShadowPool::instance().CastShadow(transform(), size);
}
