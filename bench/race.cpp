// One whole race on the test level TestTrack, headless and without drawing: the race set up from
// a level entry with three opponents, the countdown ended, the real player car driven by the
// automatic throttle and a level-keeping tilt rule from the start past the finish, frames of
// 1/60 s. Reported as frames per second of wall time and as the ratio of the race's game time to
// the wall time it took (above 1: faster than the race would run on a phone at 60 frames a second).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "tests/race/TrackRace.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMaxFrames = 60 * 120;

void BM_WholeRaceOnTestTrack(benchmark::State& state) {
  engine::Log::SetEcho(false);
  TempDir data;
  auto previous = engine::DataFolder::Install(std::make_shared<engine::DataFolder>(data.path()));
  double frames = 0, seconds = 0;
  for (auto _ : state) {
    engine::SettingsStore::Install(nullptr);
    ProgressBase<ProgressManager>::ResetInstance();
    auto started = std::chrono::steady_clock::now();
    {
      engine::World world;
      world.time().fixedDeltaTime = kFrame;
      SerializableClasses::LevelData entry;
      entry.enemies = "1_1,2_1,3_1";
      entry.enemies_delta = 8;
      engine::Ref<RaceManager> race = testing_support::TrackRace::Load(world, entry);
      if (!race) {
        state.SkipWithError("no test level");
        break;
      }
      world.RunFrame(kFrame);
      testing_support::TrackRace::Go();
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
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  state.counters["frames_per_wall_second"] = frames / seconds;
  state.counters["x_real_time"] = frames * kFrame / seconds;
  state.counters["race_frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
  engine::DataFolder::Install(previous);
}

BENCHMARK(BM_WholeRaceOnTestTrack)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
