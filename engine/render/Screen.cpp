/*
 * Looks the current world's render backend up anew on each call, so a replaced backend is picked
 * up at once.
 */
#include "engine/render/Screen.h"

#include "engine/render/RenderSystem.h"

namespace engine {
namespace {
// Null without a current world or render pass.
const RenderBackend* Backend() {
  World* world = World::CurrentOrNull();
  RenderSystem* system = world ? world->GetSystem<RenderSystem>() : nullptr;
  return system ? &system->backend() : nullptr;
}
}  // namespace

int Screen::width() {
  const RenderBackend* b = Backend();
  return b ? b->width() : 1280;
}

int Screen::height() {
  const RenderBackend* b = Backend();
  return b ? b->height() : 720;
}

}  // namespace engine
