// One frame of 0.02 s (one physics step and one pass of every component) on the test level
// TestTrack: the real player car (its template with all its modules, set up and driving as at a
// race's start) against the bare engine car of the physics tests (a body, two hubs and two wheels
// on the same joints, driven by hinge motors) on the same ground. The ratio is the cost of the
// car's game logic and its extra bodies over the bare library doing the same driving. Each
// repetition times the bare car's frames and then the player car's, so the host's swings fall on
// both sides of the ratio alike (the engine has one world at a time, so they cannot interleave).
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/PhysicsRig.h"

namespace {

constexpr float kStep = 0.02f;
constexpr int kFrames = 200;

// Seconds a frame of TestTrack takes with the player car or the bare engine car.
double FrameSeconds(bool playerCar) {
  engine::World world;
  world.LoadSceneNow("TestTrack");
  if (!playerCar) {
    if (engine::SceneObject* car = world.Find("TestCar")) world.DestroyImmediate(*car);
    testing_support::BuildCar(world, {0, 0.05f}, 1400);
  }
  // The car sets off and reaches the hills before the timing starts.
  for (int i = 0; i < 150; ++i) world.RunFrame(kStep);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFrames; ++i) world.RunFrame(kStep);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
}

void BM_TestTrackFramePlayerCar(benchmark::State& state) {
  engine::Log::SetEcho(false);
  engine::SettingsStore::Install(nullptr);
  double bare = 0;
  double player = 0;
  for (auto _ : state) {
    bare = FrameSeconds(false);
    player = FrameSeconds(true);
    state.SetIterationTime(player);
  }
  state.counters["bare_us"] = bare * 1e6;
  if (bare > 0) state.counters["ratio"] = player / bare;
}

BENCHMARK(BM_TestTrackFramePlayerCar)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
