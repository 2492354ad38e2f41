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
// within it, and the race's time over that. A race with a render pass is run alternately with one
// without in the same iteration; the drawn race (drawn:1) is set over the undrawn one's physics
// (`ratio_to_undrawn_physics`), and each run reports the undrawn race's own ratio beside it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

/// What one race took: its frames, its wall time and its physics steps' time.
struct Raced {
  double frames = 0, seconds = 0, physics = 0;
  std::string error;  // why it did not reach the finish
};

/// One race; `drawn` 0 without a render pass, 1 drawn every frame, 2 a render pass that draws none.
Raced RaceOnce(int drawn) {
  engine::SettingsStore::Install(nullptr);
  ProgressBase<ProgressManager>::ResetInstance();
  PhysicsStopwatch physics;
  Raced raced;
  auto started = Clock::now();
  {
    engine::World world;
    world.time().fixedDeltaTime = kFrame;
    if (drawn != 0) {
      auto backend = engine::SdlBackend::CreateOffscreen(1280, 720, &raced.error);
      if (!backend) return raced;
      auto& render = world.AddSystem<engine::RenderSystem>(std::move(backend));
      if (drawn == 2) render.SetDrawing(engine::RenderSystem::Drawing::WhenAsked);
    }
    world.AddSystem<StopwatchStart>(physics);
    engine::PhysicsWorld::Of(world);
    world.AddSystem<StopwatchStop>(physics);
    engine::Ref<RaceManager> race = bench::StartTrackRace(world, kFrame);
    if (!race) {
      raced.error = "no test level";
      return raced;
    }
    int n = 0;
    while (race && !race->isFinished && n < kMaxFrames) {
      testing_support::TrackRace::Steer(*race);
      world.RunFrame(kFrame);
      ++n;
    }
    if (!race || !race->isFinished) {
      raced.error = "the race did not reach the finish";
      return raced;
    }
    raced.frames = n;
  }
  raced.seconds = std::chrono::duration<double>(Clock::now() - started).count();
  raced.physics = physics.seconds;
  return raced;
}

void BM_WholeRaceOnTestTrack(benchmark::State& state) {
  const int drawn = static_cast<int>(state.range(0));
  engine::Log::SetEcho(false);
  TempDir data;
  auto previous = engine::DataFolder::Install(std::make_shared<engine::DataFolder>(data.path()));
  Raced total, undrawn;
  bool undrawnFirst = false;
  for (auto _ : state) {
    // A drawn race is set beside an undrawn one of the same run, taken alternately (which goes
    // first alternates too): the host's speed swings too much from minute to minute for a ratio
    // to figures of another run.
    std::vector<int> order{drawn};
    if (drawn != 0) order.insert(undrawnFirst ? order.begin() : order.end(), 0);
    undrawnFirst = !undrawnFirst;
    for (int mode : order) {
      Raced raced = RaceOnce(mode);
      if (!raced.error.empty()) {
        state.SkipWithError(raced.error.c_str());
        engine::DataFolder::Install(previous);
        return;
      }
      if (mode == drawn) state.SetIterationTime(raced.seconds);  // the time column: this race alone
      Raced& into = mode == drawn ? total : undrawn;
      into.frames += raced.frames;
      into.seconds += raced.seconds;
      into.physics += raced.physics;
    }
  }
  state.counters["frames_per_wall_second"] = total.frames / total.seconds;
  state.counters["x_real_time"] = total.frames * kFrame / total.seconds;
  state.counters["race_frames"] = benchmark::Counter(total.frames, benchmark::Counter::kAvgIterations);
  state.counters["physics_ms"] = benchmark::Counter(total.physics * 1e3, benchmark::Counter::kAvgIterations);
  // Its own physics: a drawn race's physics is timed beside the drawing threads, which take the
  // cores it would have, so the drawn race is set over the undrawn race's physics instead.
  state.counters["ratio_to_physics"] = total.physics > 0 ? total.seconds / total.physics : 0;
  if (drawn != 0) {
    state.counters["undrawn_ms"] = benchmark::Counter(undrawn.seconds * 1e3, benchmark::Counter::kAvgIterations);
    state.counters["undrawn_ratio_to_physics"] = undrawn.physics > 0 ? undrawn.seconds / undrawn.physics : 0;
  }
  if (drawn == 1) state.counters["ratio_to_undrawn_physics"] = undrawn.physics > 0 ? total.seconds / undrawn.physics : 0;
  engine::DataFolder::Install(previous);
}

// Argument: 0 no render pass, 1 every frame drawn (offscreen, 1280 x 720, the backend's drawing
// threads), 2 a render pass that draws no frame (a headless run of the game); 1 and 2 each beside
// a race without a render pass in the same iteration.
BENCHMARK(BM_WholeRaceOnTestTrack)
    ->ArgName("drawn")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3);

}  // namespace

BENCHMARK_MAIN();
