#include "engine/app/Application.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

#include <locale.h>

#include <SDL.h>

#include "engine/app/FramePacer.h"
#include "engine/app/Layers.h"
#include "engine/app/WindowMode.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/device/DesktopActivity.h"
#include "engine/render/RenderSystem.h"

namespace engine {
namespace {

std::atomic<bool> g_stop{false};

void OnSignal(int) { g_stop = true; }

}  // namespace

std::string UsageText(const AppIdentity& identity) {
  const std::string& folder = identity.dataFolderName;
  return "Usage: " + identity.name + " [flags]\n"
         "  --headless            no window: fixed 1/60 s frames, as fast as the machine goes\n"
         "  --frames N            stop after N frames\n"
         "  --scene NAME          start in this scene instead of \"" + identity.firstScene + "\"\n"
         "  --window WxH          screen size in pixels (default 1280x720, headless too;\n"
         "                        a window opens at its last size and mode unless this is given)\n"
         "  --fullscreen          open the window full screen (F11 switches in a window)\n"
         "  --data-dir DIR        where saves and the app's files live\n"
         "                        (default $XDG_DATA_HOME/" + folder + " or ~/.local/share/" + folder + ")\n"
         "  --content DIR         the content folder (default: content/ of the source tree)\n"
         "  --screenshot FILE     write the last frame as PNG\n"
         "  --input FILE          replay scripted input (one event a line)\n"
         "  --ads available|none  whether the desktop ad stand-in has videos ready (default available)\n"
         "  --seed N              the seed of chance (default fixed headless, the clock in a window;\n"
         "                        the log's first line names it; it wins over a scene's own seed)\n"
         "  --log-level LEVEL     debug, info, warning or error: the least level of the lines written\n"
         "                        (default info; debug adds the lines written every frame)\n"
         "  --notifications       list the pending local notifications and exit\n"
         "  --help                this text\n";
}

std::variant<AppOptions, CommandLineError> ParseCommandLine(const AppIdentity& identity, int argc,
                                                            const char* const* argv) {
  AppOptions o;
  o.scene = identity.firstScene;
  for (int i = 1; i < argc; ++i) {
    std::string flag = argv[i];
    auto value = [&](std::string& out) -> std::optional<CommandLineError> {
      if (i + 1 >= argc || std::string(argv[i + 1]).starts_with("--"))
        return CommandLineError{flag + " needs a value"};
      out = argv[++i];
      return std::nullopt;
    };
    std::string v;
    if (flag == "--headless") {
      o.headless = true;
    } else if (flag == "--help" || flag == "-h") {
      o.help = true;
    } else if (flag == "--notifications") {
      o.listNotifications = true;
    } else if (flag == "--frames") {
      if (auto e = value(v)) return *e;
      auto n = Text::ParseInt(v);
      if (!n || *n < 1) return CommandLineError{"--frames needs a whole number from 1 up, not \"" + v + "\""};
      o.frames = *n;
    } else if (flag == "--scene") {
      if (auto e = value(o.scene)) return *e;
      if (o.scene.empty()) return CommandLineError{"--scene needs a scene name"};
    } else if (flag == "--data-dir") {
      if (auto e = value(o.dataDir)) return *e;
      // An empty folder would quietly mean the default one, where the player's own saves live.
      if (o.dataDir.empty()) return CommandLineError{"--data-dir needs a folder"};
    } else if (flag == "--content") {
      if (auto e = value(o.contentDir)) return *e;
    } else if (flag == "--screenshot") {
      if (auto e = value(o.screenshot)) return *e;
    } else if (flag == "--input") {
      if (auto e = value(o.inputFile)) return *e;
    } else if (flag == "--window") {
      if (auto e = value(v)) return *e;
      auto x = v.find('x');
      auto w = x == std::string::npos ? std::nullopt : Text::ParseInt(v.substr(0, x));
      auto h = x == std::string::npos ? std::nullopt : Text::ParseInt(v.substr(x + 1));
      if (!w || !h || !WindowMode::SizeInRange(*w, *h))
        return CommandLineError{"--window needs WIDTHxHEIGHT in pixels, such as 1280x720, not \"" + v + "\""};
      o.width = static_cast<int>(*w);
      o.height = static_cast<int>(*h);
      o.windowSizeGiven = true;
    } else if (flag == "--seed") {
      if (auto e = value(v)) return *e;
      auto n = Text::ParseInt(v);
      if (!n || *n < 0) return CommandLineError{"--seed needs a whole number from 0 up, not \"" + v + "\""};
      o.seed = static_cast<uint64_t>(*n);
    } else if (flag == "--fullscreen") {
      o.fullscreen = true;
    } else if (flag == "--ads") {
      if (auto e = value(o.ads)) return *e;
      if (o.ads != "available" && o.ads != "none") return CommandLineError{"--ads is \"available\" or \"none\", not \"" + o.ads + "\""};
    } else if (flag == "--log-level") {
      if (auto e = value(v)) return *e;
      auto level = Log::ParseLevel(v);
      if (!level) return CommandLineError{"--log-level is \"debug\", \"info\", \"warning\" or \"error\", not \"" + v + "\""};
      o.logLevel = *level;
    } else {
      return CommandLineError{"unknown flag \"" + flag + "\" (see --help)"};
    }
  }
  return o;
}

int Application::Run(const AppIdentity& identity, const AppOptions& options, const FrameHook& beforeFrame) {
  Log::SetLevel(options.logLevel);
  std::optional<InputScript> script;
  if (!options.inputFile.empty()) {
    std::string error;
    script = InputScript::Load(options.inputFile, error);
    if (!script) {
      std::cerr << identity.name << ": " << error << "\n";
      return 2;
    }
  }
  if (!options.contentDir.empty()) Content::SetRoot(options.contentDir);

  std::signal(SIGTERM, OnSignal);
  std::signal(SIGINT, OnSignal);

  World world;
  const uint64_t seed = options.seed.value_or(
      options.headless ? Random::kHeadlessSeed
                       : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  Random::Of(world).SetSeed(seed, options.seed.has_value());
  Log::Info("seed " + std::to_string(seed) + " (the same --seed repeats this run's chance)");
  const std::string& scene = options.scene.empty() ? identity.firstScene : options.scene;
  AppContext ctx{world, identity, options, script ? &*script : nullptr, scene};
  RunningLayers layers(ctx);
  if (world.quitRequested()) return 0;

  RenderSystem* render = world.GetSystem<RenderSystem>();
  bool drawLastOnly = options.headless && (options.screenshot.empty() || options.frames > 0);
  const auto buildFirstScene = [&] {
    // The first scene makes the kept services; a run that starts elsewhere makes them first.
    if (scene != identity.firstScene) {
      for (const std::string& name : identity.keptServices) {
        if (!Content::Exists("templates", name, ".json")) continue;  // a test content without them
        if (SceneObject* service = world.Instantiate(name)) world.DontDestroyOnLoad(*service);
      }
    }
    // Headless, no one sees the frames: only the one --screenshot writes is drawn (the last of a
    // run of known length; of an open-ended run, each could be the last). Set before the first
    // scene is built, which may ask for pictures ahead of its first frame.
    if (render && drawLastOnly) render->SetDrawing(RenderSystem::Drawing::WhenAsked);
    return world.LoadSceneNow(scene);
  };
  std::optional<FramePacer> pacer;  // from the first frame on
  // One frame; false when the run is to end before it.
  const auto runFrame = [&](long long frame) {
    if (!pacer) pacer.emplace(FramePacer::Clock::now());
    if (g_stop || world.quitRequested()) return false;
    if (render && drawLastOnly && !options.screenshot.empty() && frame + 1 == options.frames) render->AskForFrame();
    float delta = 1.0f / 60.0f;
    if (!options.headless) {
      std::this_thread::sleep_until(pacer->Due(world.time().framesPerSecond()));
      if (render) render->backend().Present();  // the last frame's picture, on the schedule
      const float real = pacer->Begin(FramePacer::Clock::now());
      // A script's events are numbered by frame, so its frames are the headless ones: the same
      // script then plays the same run in a window, however loaded the machine.
      if (!script) delta = real;
    }
    // The desktop ads' answers due by this frame's time come in before it.
    if (DesktopActivity* activity = DesktopActivity::Installed()) activity->Advance(delta);
    if (beforeFrame) beforeFrame(world);
    world.RunFrame(delta);
    return true;
  };

  bool loaded = false;
  long long frame = 0;
  if (layers.windowToOpen()) {
    // The window system's start holds this thread for tens of milliseconds, which the first
    // scene's build and its first frame (drawn into the window's frame surfaces) fill on another
    // thread. One thread is in the world at a time: that one from the build to the end of the
    // first frame, while this one touches only the window (SDL's video and events stay on the
    // thread that started them), and takes the world back once it has joined. The first frame's
    // time step is 1/fps whichever thread makes it (FramePacer::Begin), so it is the same frame;
    // it reads no window events (they are read from the next frame on).
    std::exception_ptr failed;
    // The window system's start sets the process's locale to the desktop's for a while (X11's
    // input method): numbers read or written meanwhile on another thread would follow it ("1.5"
    // read as 1 where the decimal mark is a comma). That thread keeps the locale of the run.
    const std::unique_ptr<std::remove_pointer_t<locale_t>, decltype(&freelocale)> runLocale(
        duplocale(LC_GLOBAL_LOCALE), &freelocale);
    {
      std::jthread ahead([&] {
        if (runLocale) uselocale(runLocale.get());
        try {
          loaded = buildFirstScene();
          if (loaded && runFrame(frame)) ++frame;
        } catch (...) {
          failed = std::current_exception();
        }
        uselocale(LC_GLOBAL_LOCALE);
        SDL_TLSCleanup();  // the error text SDL may keep for this thread, freed only for SDL's own
      });
      layers.OpenWindow();
    }  // joined here, and on every way out of the block
    layers.TakeWindow();
    if (failed) std::rethrow_exception(failed);
  } else {
    loaded = buildFirstScene();
  }
  if (!loaded) {
    Log::Error("the first scene \"" + scene + "\" could not be loaded");
    return 1;
  }
  // The first picture goes to the window as soon as it is drawn: the window shows nothing yet, so
  // there is no pace to keep, and the next wake only put off the launch's first picture.
  if (frame == 1 && render) render->backend().Present();
  for (; options.frames < 0 || frame < options.frames; ++frame) {
    if (!runFrame(frame)) break;
    if (frame == 0 && !options.headless && render) render->backend().Present();
  }
  layers.Stop();
  if (!world.failure().empty()) {
    std::cerr << identity.name << ": " << world.failure() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace engine
