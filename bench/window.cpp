// The race in a window, as the app runs it: frames due on a timeline of 1/60 s, each frame woken
// when due, the last frame's picture presented, the frame run and drawn. 20 s of the race on the
// test level (three opponents, the starter car driven past the finish) at 1280 x 720 and at
// 1920 x 1080. Reported per frame: its work (from the wake to its picture finished: every band
// drawn and in the window's surface, or, for bands drawn while the last picture was still on its
// way, handed to the backend's presenting thread, which copies them in after that present and
// before this frame's) at the median and the 99th percentile, and the spread of the intervals
// between the times the presents reached the window (their standard deviation and 99th
// percentile, and how many exceeded 20 ms). Beside the work, its parts at the same percentiles:
// the drawing (the rasteriser carrying out the frame's draw calls and copying its bands into the
// window), the wait for the window system (for a surface to draw into, or for the last present
// before a frame copied whole), and the rest (the game's frame, the events, the sounds, gathering
// what is drawn). Beside the presents: how late each wake came after its due time, and how long
// from the wake its present took to reach the window (the late bands' copy included), and the share
// of frames drawn straight into the window's surface (their drawing began after the last present).
// Beside them the CPU time of the frame's own thread outside drawing (`own_cpu`: the game's own
// work, which waiting for a core does not lengthen), its median and 99th percentile and their
// ratio. With BENCH_WINDOW_SLOWEST=n in the environment it also lists the n slowest frames of each
// size, by work and by own CPU: their parts, and how long this process's threads waited for a core
// during each (a thread ready to run that the machine gave no core), and when it woke (the
// monotonic clock's seconds, to find the frame in a profile recorded with that clock).
// Run it under `xvfb-run -a env SDL_VIDEODRIVER=x11` for an X window; with SDL's dummy driver it
// has no window to open and says so.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/TrackRaceStart.h"
#include "engine/app/FramePacer.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "tests/race/TrackRace.h"
#include "tests/support/TempDir.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 60 * 20;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

/// The CPU time of the calling thread (ms).
double ThreadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

/// How long this process's threads have waited, ready to run, for a core (ms, all threads
/// together, as the kernel's scheduler counts it).
double WaitedForCores() {
  double waited = 0;
  std::error_code error;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
    double ran = 0, queued = 0;
    if (std::ifstream(task.path() / "schedstat") >> ran >> queued) waited += queued / 1e6;
  }
  return waited;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  auto at = static_cast<size_t>(std::ceil(p * static_cast<double>(values.size()))) - 1;
  return values[std::min(at, values.size() - 1)];
}

void BM_RaceInWindow(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  engine::Log::SetEcho(false);
  TempDir data;
  auto previous = engine::DataFolder::Install(std::make_shared<engine::DataFolder>(data.path()));
  std::vector<double> work, drawing, waiting, rest, ownCpu, intervals, lateWakes, presentTimes, coreWaits, wakes;
  int inWindow = 0;
  const int slowest = std::getenv("BENCH_WINDOW_SLOWEST") ? std::atoi(std::getenv("BENCH_WINDOW_SLOWEST")) : 0;
  for (auto _ : state) {
    engine::SettingsStore::Install(nullptr);
    ProgressBase<ProgressManager>::ResetInstance();
    engine::World world;
    std::string error;
    auto backend = engine::SdlBackend::CreateWindow("race", width, height, &error);
    if (!backend) {
      state.SkipWithError(error.c_str());
      break;
    }
    engine::SdlBackend& screen = *backend;
    world.AddSystem<engine::RenderSystem>(std::move(backend));
    engine::PhysicsWorld::Of(world);
    engine::Ref<RaceManager> race = bench::StartTrackRace(world, 1.0f / 60.0f);
    if (!race) {
      state.SkipWithError("no test level");
      break;
    }
    engine::FramePacer pacer(Clock::now());
    Clock::time_point lastPresent{};
    double waitedBefore = slowest > 0 ? WaitedForCores() : 0;
    for (int n = 0; n < kFrames; ++n) {
      const Clock::time_point due = pacer.Due(60);
      std::this_thread::sleep_until(due);
      Clock::time_point wake = Clock::now();
      const double cpuAtWake = ThreadCpuMs();
      lateWakes.push_back(Ms(wake - due));
      wakes.push_back(std::chrono::duration<double>(wake.time_since_epoch()).count());
      screen.Present();
      float delta = pacer.Begin(wake);
      if (race) testing_support::TrackRace::Steer(*race);
      world.RunFrame(delta);
      work.push_back(Ms(Clock::now() - wake));
      const engine::RenderStats& stats = screen.stats();
      drawing.push_back(stats.drawingSeconds * 1e3);
      waiting.push_back(stats.windowWaitSeconds * 1e3);
      rest.push_back(work.back() - drawing.back() - waiting.back());
      ownCpu.push_back(ThreadCpuMs() - cpuAtWake - stats.drawingCpuSeconds * 1e3);
      inWindow += stats.drawnInWindow;
      Clock::time_point presented = screen.lastPresented();
      if (n > 0) {
        intervals.push_back(Ms(presented - lastPresent));
        presentTimes.push_back(Ms(presented - wake));
      }
      lastPresent = presented;
      if (slowest > 0) {
        const double waited = WaitedForCores();
        coreWaits.push_back(waited - waitedBefore);
        waitedBefore = waited;
      }
    }
  }
  // The slowest frames by their work, and by the CPU time of the frame's own thread outside drawing.
  for (const auto& [by, key] : {std::pair{"work", &work}, std::pair{"own_cpu", &ownCpu}}) {
    if (slowest <= 0 || work.empty()) break;
    const std::vector<double>& of = *key;
    std::vector<size_t> order(work.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return of[a] > of[b]; });
    std::fprintf(stderr,
                 "%dx%d, the slowest frames by %s (ms): frame work drawing wait rest own_cpu late_wake last_present "
                 "cores_waited wake_s\n",
                 width, height, by);
    for (size_t k = 0; k < std::min(order.size(), static_cast<size_t>(slowest)); ++k) {
      const size_t i = order[k];
      std::fprintf(stderr, "%5zu %6.2f %6.2f %5.2f %5.2f %5.2f %5.2f %5.2f %6.2f %.6f\n", i, work[i], drawing[i],
                   waiting[i], rest[i], ownCpu[i], lateWakes[i], i > 0 ? presentTimes[i - 1] : 0.0, coreWaits[i], wakes[i]);
    }
  }
  double mean = 0, square = 0;
  for (double v : intervals) mean += v;
  mean /= std::max<size_t>(intervals.size(), 1);
  for (double v : intervals) square += (v - mean) * (v - mean);
  const std::pair<const char*, const std::vector<double>*> spreads[] = {
      {"work", &work}, {"drawing", &drawing}, {"window_wait", &waiting}, {"rest", &rest}, {"own_cpu", &ownCpu},
      {"wake_late", &lateWakes}, {"present", &presentTimes}};
  for (const auto& [name, values] : spreads) {
    state.counters[std::string(name) + "_p50_ms"] = Percentile(*values, 0.50);
    state.counters[std::string(name) + "_p99_ms"] = Percentile(*values, 0.99);
  }
  // The goal for the frame's own work: its slow frames at most twice its median.
  if (const double median = Percentile(ownCpu, 0.50); median > 0)
    state.counters["own_cpu_p99_over_p50"] = Percentile(ownCpu, 0.99) / median;
  state.counters["present_interval_mean_ms"] = mean;
  state.counters["present_interval_sd_ms"] = std::sqrt(square / std::max<size_t>(intervals.size(), 1));
  state.counters["present_interval_p99_ms"] = Percentile(intervals, 0.99);
  state.counters["presents_over_20ms"] =
      static_cast<double>(std::count_if(intervals.begin(), intervals.end(), [](double v) { return v > 20; }));
  state.counters["frames"] = static_cast<double>(work.size());
  state.counters["drawn_in_window"] = work.empty() ? 0 : inWindow / static_cast<double>(work.size());
  engine::DataFolder::Install(previous);
}

// Arguments: the window's width and height in pixels.
BENCHMARK(BM_RaceInWindow)
    ->ArgNames({"width", "height"})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->Unit(benchmark::kSecond)
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
