// A race's set-up and teardown against the number of its level objects: the test level raced
// against three opponents with 10^4 or 10^5 coins (triggers on the ground) or crates (bodies of
// their own) laid a metre apart from its start, set up through its first frame (the activator
// collects them and switches off every one outside its window), raced for a few frames and torn
// down with its world. The two sizes take turns, three races each, in one iteration; the counters
// give the median process CPU time of each size and their ratio (10: linear in the objects).
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "tests/race/TrackRace.h"
#include "tests/support/TempDir.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kFramesRaced = 30;
constexpr int kSmall = 10'000;
constexpr int kLarge = 100'000;
constexpr int kRounds = 3;

double CpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// One race with `count` copies of the template, set up, raced and torn down; its CPU seconds, or a
// negative number when the level does not load.
double Race(const char* object, int count) {
  engine::SettingsStore::Install(nullptr);
  ProgressBase<ProgressManager>::ResetInstance();
  const double started = CpuSeconds();
  {
    engine::World world;
    world.time().fixedDeltaTime = kFrame;
    RaceManager* race = testing_support::TrackRace::LoadAgainst(world, "1_1,2_1,3_1");
    if (!race) return -1;
    for (int i = 0; i < count; ++i) {
      const float x = 20.0f + static_cast<float>(i);
      if (!world.Instantiate(object, {x, 6.0f, 0}, 0)) return -1;
    }
    world.RunFrame(kFrame);
    testing_support::TrackRace::Go();
    for (int n = 0; n < kFramesRaced; ++n) {
      testing_support::TrackRace::Steer(*race);
      world.RunFrame(kFrame);
    }
  }
  return CpuSeconds() - started;
}

void BM_SetupAndTeardown(benchmark::State& state, const char* object) {
  engine::Log::SetEcho(false);
  TempDir data;
  auto previous = engine::DataFolder::Install(std::make_shared<engine::DataFolder>(data.path()));
  std::vector<double> small, large;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const double a = Race(object, kSmall);
      const double b = Race(object, kLarge);
      if (a < 0 || b < 0) {
        state.SkipWithError((std::string("no test level or no template ") + object).c_str());
        break;
      }
      small.push_back(a);
      large.push_back(b);
    }
  }
  if (!small.empty()) {
    state.counters["median_1e4_s"] = Median(small);
    state.counters["median_1e5_s"] = Median(large);
    state.counters["ratio"] = Median(large) / Median(small);
  }
  engine::SettingsStore::Install(nullptr);
  engine::DataFolder::Install(previous);
}

BENCHMARK_CAPTURE(BM_SetupAndTeardown, Coins, "Coin")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_SetupAndTeardown, Crates, "Breakable_2_Crate")->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
