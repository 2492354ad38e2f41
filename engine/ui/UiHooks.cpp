// The widget pass in a run of the game: there from the first frame, after the input system it reads.
#include "engine/app/Application.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

const bool kStartup = Application::AddStartupHook(30, [](AppContext& ctx) { UiSystem::Of(ctx.world); });

}  // namespace
}  // namespace engine
