#include "engine/app/Layers.h"

#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/app/WindowMode.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/device/DesktopActivity.h"
#include "engine/device/DesktopAdsOverlay.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/DesktopServices.h"
#include "engine/device/Device.h"
#include "engine/input/InputSystem.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Sprite.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Layer {
  const char* name;
  void (*start)(AppContext&);
  void (*stop)(AppContext&);
};

// --- store: the data folder and the settings store; what is still unsaved is written last, after
// everything that may still write a value (a crash keeps the last save).

void StartStore(AppContext& ctx) {
  auto folder = std::make_shared<DataFolder>(ctx.options.dataDir.empty()
                                                 ? DataFolder::DefaultRoot(ctx.identity.dataFolderName)
                                                 : std::filesystem::path(ctx.options.dataDir));
  DataFolder::Install(folder);
  SettingsStore::Install(SettingsStore::Open(folder->root() / SettingsStore::kFileName));
}

void StopStore(AppContext&) { SettingsStore::Current().Save(); }

// --- pictures ahead: the content's sprites are indexed on a background thread from here, and in a
// window the pictures the first frame needs that decode slowly (AppIdentity::firstPictures) start
// decoding once the index has them, while the window opens: the window system's start-up holds
// this thread for tens of milliseconds and the background threads had nothing to do. Headless,
// frames are drawn only when asked, and nothing is decoded ahead.

void StartPicturesAhead(AppContext& ctx) {
  std::vector<std::string> pictures;
  if (!ctx.options.headless && ctx.identity.firstPictures) pictures = ctx.identity.firstPictures(ctx.scene);
  Sprites::IndexInBackground(std::move(pictures));
}

// --- device: the desktop device services, which keep their files in the data folder.

void StartDevice(AppContext& ctx) {
  if (ctx.options.listNotifications) {
    device::ListNotifications(DataFolder::Current(), std::cout);
    ctx.world.Quit();
    return;
  }
  device::DesktopServicesOptions options;
  options.appId = ctx.identity.appId;
  options.ads = ParseAdsReadiness(ctx.options.ads).value_or(AdsReadiness::Available);
  options.openUrlsInBrowser = !ctx.options.headless;
  // The ads answer on the frames' own time (real time in a window, fixed steps headless), so a
  // headless run shows the same frames on any machine.
  options.frameClock = true;
  options.quit = [&world = ctx.world] { world.Quit(); };
  device::InstallDesktopServices(DataFolder::Current(), options);
}

void StopDevice(AppContext&) { device::RemoveDesktopServices(); }

// --- input: window events in a window, the scripted input (--input) in either.

void StartInput(AppContext& ctx) {
  InputSystem& input = InputSystem::Of(ctx.world);
  input.SetScript(ctx.script);
  input.SetReadWindowEvents(!ctx.options.headless);
}

// --- audio: the mixer, or silence when no device opens.

void StartAudio(AppContext& ctx) { OpenAudio(ctx.world); }

// --- render: a window (software renderer) or, headless, an offscreen surface of the same size, so
// that --screenshot works without a display. The screenshot is the last frame. The window's size
// and mode are kept for the next run (WindowMode.h).

// A window opens at its last size and mode unless the command line says; F11 switches it. A
// window of that size opens later, beside the first frame (RunningLayers::OpenWindow); one that
// opens full screen takes the desktop's size, known only once it is open, and opens here.
std::unique_ptr<SdlBackend> MakeWindow(AppContext& ctx, std::string* error) {
  const AppOptions& options = ctx.options;
  WindowMode::State kept = WindowMode::Load(DataFolder::Current());
  if (options.windowSizeGiven) kept = {options.width, options.height, false};
  std::unique_ptr<SdlBackend> window;
  if (options.fullscreen || kept.fullscreen) {
    window = SdlBackend::CreateWindow(ctx.identity.title, kept.width, kept.height, error);
    if (!window) return nullptr;
    window->SetFullscreen(true);
    Device::Current().WindowOpened();
  } else {
    window = SdlBackend::CreateWindowLater(kept.width, kept.height, error);
    if (!window) return nullptr;
    ctx.windowToOpen = window.get();
    // SDL's events are read on the window's thread, once it is open.
    InputSystem::Of(ctx.world).SetReadWindowEvents(false);
  }
  ctx.world.AddSystem<WindowMode>(*window);
  return window;
}

std::unique_ptr<RenderBackend> MakeBackend(AppContext& ctx) {
  const AppOptions& options = ctx.options;
  std::string error;
  std::unique_ptr<RenderBackend> backend;
  if (!options.headless) {
    backend = MakeWindow(ctx, &error);
    if (!backend) Log::Warning("drawing offscreen: " + error);
  }
  if (!backend) backend = SdlBackend::CreateOffscreen(options.width, options.height, &error);
  if (!backend) {
    Log::Error("nothing can be drawn: " + error);
    backend = std::make_unique<NullBackend>(options.width, options.height);
  }
  return backend;
}

void StartRender(AppContext& ctx) {
  ctx.world.AddSystem<RenderSystem>(MakeBackend(ctx));
}

void StopRender(AppContext& ctx) {
  if (auto* window = ctx.world.GetSystem<WindowMode>(); window && window->open())
    WindowMode::Save(DataFolder::Current(), window->Current());
  if (ctx.options.screenshot.empty()) return;
  RenderSystem* render = ctx.world.GetSystem<RenderSystem>();
  // A headless run draws its last frame only; one stopped early (a signal, a quit asked for
  // after drawing) holds the picture of the last frame that was drawn, if any.
  if (render && !render->drawing())
    Log::Warning("screenshot: the run stopped before its last frame was drawn; the picture is of an earlier one");
  if (!render) return;
  // A picture that cannot be written whole (a full disk) fails the run: none is left behind.
  if (render->ReadPixels().SavePng(ctx.options.screenshot)) Log::Info("screenshot written: " + ctx.options.screenshot);
  else ctx.world.Fail("the screenshot " + ctx.options.screenshot + " could not be written");
}

// --- widgets, and the desktop ads drawn over them (taking the touches while an ad is open).

void StartWidgets(AppContext& ctx) { UiSystem::Of(ctx.world); }

void StartAdsOverlay(AppContext& ctx) {
  if (DesktopActivity::Installed()) DesktopAdsOverlay::Install(ctx.world, UiSystem::Of(ctx.world));
}

void StopNothing(AppContext&) {}

// The start-up order. Each layer finds the ones above it in place (the device keeps its files in
// the store's folder, the ads overlay wraps the widgets' touches). It is also the order in which
// the layers' systems run within each frame phase, since a world runs its systems in the order
// they were added: input reads this frame's events before the widgets use them, and the ads
// overlay draws over the widgets.
constexpr Layer kLayers[] = {
    {"store", StartStore, StopStore},
    {"pictures ahead", StartPicturesAhead, StopNothing},
    {"device", StartDevice, StopDevice},
    {"input", StartInput, StopNothing},
    {"audio", StartAudio, StopNothing},
    {"render", StartRender, StopRender},
    {"widgets", StartWidgets, StopNothing},
    {"ads overlay", StartAdsOverlay, StopNothing},
};

}  // namespace

RunningLayers::RunningLayers(AppContext& ctx) : ctx_(ctx) {
  for (const Layer& layer : kLayers) {
    if (ctx_.world.quitRequested()) break;
    layer.start(ctx_);
    ++started_;
  }
}

RunningLayers::~RunningLayers() { Stop(); }

void RunningLayers::Stop() {
  while (started_ > 0) kLayers[--started_].stop(ctx_);
}

void RunningLayers::OpenWindow() {
  if (ctx_.windowToOpen) windowOpened_ = ctx_.windowToOpen->OpenWindow(ctx_.identity.title, &windowError_);
}

void RunningLayers::TakeWindow() {
  SdlBackend* window = std::exchange(ctx_.windowToOpen, nullptr);
  if (!window) return;
  window->TakeWindow();
  if (!windowOpened_) {
    Log::Warning("drawing offscreen: " + windowError_);
    return;
  }
  Device::Current().WindowOpened();
  InputSystem::Of(ctx_.world).SetReadWindowEvents(true);
}

}  // namespace engine
