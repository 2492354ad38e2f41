// Input in a run of the game: window events in a window, the scripted input (--input) in either.
#include "engine/app/Application.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// Before the other systems, so that whatever reads input in its own OnInput sees this frame's.
const bool kStartup = Application::AddStartupHook(-50, [](AppContext& ctx) {
  InputSystem& input = InputSystem::Of(ctx.world);
  input.SetScript(ctx.script);
  input.SetReadWindowEvents(!ctx.options.headless);
});

}  // namespace
}  // namespace engine
