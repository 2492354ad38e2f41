// One frame of 0.02 s (one physics step and one pass of every component) on the test level
// TestTrack: the real player car (its template with all its modules, set up and driving as at a
// race's start) against the bare engine car of the physics tests (a body, two hubs and two wheels
// on the same joints, driven by hinge motors) on the same ground. The ratio is the cost of the
// car's game logic and its extra bodies over the bare library doing the same driving.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/PhysicsRig.h"

namespace {

constexpr float kStep = 0.02f;

void Drive(benchmark::State& state, bool playerCar) {
  engine::Log::SetEcho(false);
  engine::SettingsStore::Install(nullptr);
  engine::World world;
  world.LoadSceneNow("TestTrack");
  if (!playerCar) {
    if (engine::SceneObject* car = world.Find("TestCar")) world.DestroyImmediate(*car);
    testing_support::BuildCar(world, {0, 0.05f}, 1400);
  }
  // The car sets off and reaches the hills before the timing starts.
  for (int i = 0; i < 150; ++i) world.RunFrame(kStep);
  for (auto _ : state) world.RunFrame(kStep);
}

void BM_TestTrackFrameBareEngineCar(benchmark::State& state) { Drive(state, false); }
void BM_TestTrackFramePlayerCar(benchmark::State& state) { Drive(state, true); }

BENCHMARK(BM_TestTrackFrameBareEngineCar)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_TestTrackFramePlayerCar)->Unit(benchmark::kMicrosecond)->Iterations(200)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
