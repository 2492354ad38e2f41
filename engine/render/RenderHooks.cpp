// The render pass in a run of the game: a window (software renderer) or, headless, an offscreen
// surface of the same size, so that --screenshot works without a display. The screenshot is the
// last frame, written when the run ends.
#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"

namespace engine {
namespace {

std::unique_ptr<RenderBackend> MakeBackend(const AppOptions& options) {
  std::string error;
  std::unique_ptr<RenderBackend> backend;
  if (!options.headless) {
    backend = SdlBackend::CreateWindow("Gravelrush", options.width, options.height, &error);
    if (!backend) Log::Warning("drawing offscreen: " + error);
  }
  if (!backend) backend = SdlBackend::CreateOffscreen(options.width, options.height, &error);
  if (!backend) {
    Log::Error("nothing can be drawn: " + error);
    backend = std::make_unique<NullBackend>(options.width, options.height);
  }
  return backend;
}

const bool kStartup = Application::AddStartupHook(20, [](AppContext& ctx) {
  ctx.world.AddSystem<RenderSystem>(MakeBackend(ctx.options));
});

const bool kShutdown = Application::AddShutdownHook(-100, [](AppContext& ctx) {
  if (ctx.options.screenshot.empty()) return;
  RenderSystem* render = ctx.world.GetSystem<RenderSystem>();
  if (render && render->ReadPixels().SavePng(ctx.options.screenshot)) Log::Info("screenshot written: " + ctx.options.screenshot);
});

}  // namespace
}  // namespace engine
