// Start-up in a window: from an empty process (the engine's caches cold: every iteration runs in a
// child process of its own, forked before anything was loaded) to the end of the first frame of a
// scene, drawn and presented in a 1280 x 720 window (the window system done with the picture): the
// layers a run of the app starts (store, device, input, audio, window, widgets), the scene loaded,
// one frame. A race level (its player car, the opponents with their health labels, the race's
// sounds) beside the empty scene, whose figure is the cost of the window and the layers themselves.
// Run it under `xvfb-run -a env SDL_VIDEODRIVER=x11` for a real window; with SDL's dummy driver it
// draws offscreen.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Layers.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;

const engine::AppIdentity kIdentity{
    .name = "gravelrush",
    .title = "Gravelrush",
    .firstScene = "Empty",
    .dataFolderName = "gravelrush",
    .appId = "com.gravelrush.game",
    .keptServices = {},
};

struct Took {
  double seconds = -1;  // wall time
  double cpu = 0;       // the process's CPU time (all its threads), steadier on a busy machine
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto s = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
  return s(usage.ru_utime) + s(usage.ru_stime);
}

/// In the child: the time from nothing to the end of the first frame of `scene` (seconds -1: it
/// did not load).
Took FirstFrame(const std::string& scene, const std::string& dataDir) {
  engine::Log::SetEcho(false);
  auto started = Clock::now();
  engine::AppOptions options;
  options.scene = scene;
  options.dataDir = dataDir;
  {
    engine::World world;
    engine::AppContext ctx{world, kIdentity, options, nullptr};
    engine::RunningLayers layers(ctx);
    if (!world.LoadSceneNow(scene)) return {};
    world.RunFrame(1.0f / 60.0f);
    // On screen: the picture handed to the window and the window system done with it.
    if (auto* render = world.GetSystem<engine::RenderSystem>()) {
      render->backend().Present();
      if (auto* window = dynamic_cast<engine::SdlBackend*>(&render->backend())) window->lastPresented();
    }
    return {std::chrono::duration<double>(Clock::now() - started).count(), CpuSeconds()};
  }
}

void BM_FirstFrameInWindow(benchmark::State& state, const char* scene) {
  TempDir data;
  double cpu = 0;
  for (auto _ : state) {
    int fds[2];
    if (pipe(fds) != 0) {
      state.SkipWithError("no pipe");
      break;
    }
    pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      Took took = FirstFrame(scene, data.path().string());
      [[maybe_unused]] auto written = write(fds[1], &took, sizeof took);
      _exit(0);  // the world is gone; skip the parent's static destructors
    }
    close(fds[1]);
    Took took;
    bool read_ok = child > 0 && read(fds[0], &took, sizeof took) == sizeof took;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    if (!read_ok || took.seconds < 0) {
      state.SkipWithError("the scene did not start");
      break;
    }
    state.SetIterationTime(took.seconds);
    cpu += took.cpu;
  }
  state.counters["cpu_ms"] = benchmark::Counter(cpu * 1e3, benchmark::Counter::kAvgIterations);
}

// The empty scene (the window and the layers alone) and a race level of the first pack.
BENCHMARK_CAPTURE(BM_FirstFrameInWindow, empty_scene, "Empty")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);
BENCHMARK_CAPTURE(BM_FirstFrameInWindow, race_1_1, "1_1")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
