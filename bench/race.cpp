// One whole race on the test level TestTrack, headless: the race set up from a level entry with
// three opponents, the countdown ended, the real player car driven by the automatic throttle and a
// level-keeping tilt rule from the start past the finish, frames of 1/60 s. Once in a world
// without a render pass (as the level tests race: the shadows are not laid and the pool's strips
// not refitted there), once drawn offscreen at 1280 x 720 by the engine's rasteriser, and once with
// a render pass that draws no frame (as a headless run of the game races: every frame works out
// what the cameras see and rasterises nothing; the shadows shown and the pool's strips wait for a
// frame that draws). Reported as frames per second of wall time, as the ratio of the race's game
// time to the wall time it took (above 1: faster than the race would run on a phone at 60 frames a
// second), and beside the physics alone of the same race: the time the physics world's steps took
// within it, and the race's time over that.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "bench/TrackRaceStart.h"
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

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 120;

using Clock = std::chrono::steady_clock;

/// Two systems on either side of the physics world in the frame's physics phase: the time between
/// them is the physics steps' (Box2D's step, poses written back, contacts dispatched).
struct PhysicsStopwatch {
  Clock::time_point started;
  double seconds = 0;
};
class StopwatchStart final : public engine::System {
 public:
  explicit StopwatchStart(PhysicsStopwatch& watch) : watch_(watch) {}
  void OnPhysicsStep(float) override { watch_.started = Clock::now(); }

 private:
  PhysicsStopwatch& watch_;
};
class StopwatchStop final : public engine::System {
 public:
  explicit StopwatchStop(PhysicsStopwatch& watch) : watch_(watch) {}
  void OnPhysicsStep(float) override {
    watch_.seconds += std::chrono::duration<double>(Clock::now() - watch_.started).count();
  }

 private:
  PhysicsStopwatch& watch_;
};

void BM_WholeRaceOnTestTrack(benchmark::State& state) {
  const bool drawn = state.range(0) != 0;
  const bool onlyWhenAsked = state.range(0) == 2;
  engine::Log::SetEcho(false);
  TempDir data;
  auto previous = engine::DataFolder::Install(std::make_shared<engine::DataFolder>(data.path()));
  double frames = 0, seconds = 0;
  PhysicsStopwatch physics;
  for (auto _ : state) {
    engine::SettingsStore::Install(nullptr);
    ProgressBase<ProgressManager>::ResetInstance();
    auto started = Clock::now();
    {
      engine::World world;
      world.time().fixedDeltaTime = kFrame;
      if (drawn) {
        std::string error;
        auto backend = engine::SdlBackend::CreateOffscreen(1280, 720, &error);
        if (!backend) {
          state.SkipWithError(error.c_str());
          break;
        }
        auto& render = world.AddSystem<engine::RenderSystem>(std::move(backend));
        if (onlyWhenAsked) render.SetDrawing(engine::RenderSystem::Drawing::WhenAsked);
      }
      world.AddSystem<StopwatchStart>(physics);
      engine::PhysicsWorld::Of(world);
      world.AddSystem<StopwatchStop>(physics);
      engine::Ref<RaceManager> race = bench::StartTrackRace(world, kFrame);
      if (!race) {
        state.SkipWithError("no test level");
        break;
      }
      int n = 0;
      while (race && !race->isFinished && n < kMaxFrames) {
        testing_support::TrackRace::Steer(*race);
        world.RunFrame(kFrame);
        ++n;
      }
      if (!race || !race->isFinished) {
        state.SkipWithError("the race did not reach the finish");
        break;
      }
      frames += n;
    }
    seconds += std::chrono::duration<double>(Clock::now() - started).count();
  }
  state.counters["frames_per_wall_second"] = frames / seconds;
  state.counters["x_real_time"] = frames * kFrame / seconds;
  state.counters["race_frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  state.counters["physics_ms"] = benchmark::Counter(physics.seconds * 1e3, benchmark::Counter::kAvgIterations);
  state.counters["ratio_to_physics"] = physics.seconds > 0 ? seconds / physics.seconds : 0;
  engine::DataFolder::Install(previous);
}

// Argument: 0 no render pass, 1 every frame drawn (offscreen, 1280 x 720, the backend's drawing
// threads), 2 a render pass that draws no frame (a headless run of the game).
BENCHMARK(BM_WholeRaceOnTestTrack)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
