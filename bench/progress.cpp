// Cost of ProgressManager::SaveAll on a fully played progress (every pack and level open and won,
// every car upgraded, a year of retention days), with the store on an SQLite file as in the game.
#include <benchmark/benchmark.h>

#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace {

using PM = ProgressManager;

void PlayEverything() {
  PM::OpenAllLevels();
  for (int p = 1; p <= 6; ++p)
    for (int l = 1; l <= 12; ++l) {
      PM::LevelInfo& level = PM::levels().Pack(p).Level(l);
      level.isComplete = level.isMissionWin = level.isFirstPlace = true;
    }
  engine::DateTime day = engine::DateTime::FromParts(2025, 6, 15);
  for (int d = 0; d < 365; ++d) PM::levels().retention.push_back(PM::Retention{day.AddDays(d).Format("yyyy.MM.dd")});
  PM::Game& game = PM::game();
  game.currency = 987654;
  game.boughtCars.assign(5, true);
  for (PM::CarUpgrades& car : PM::cars()) {
    car.armorActLev = car.engineActLev = car.nitroActLev = 6;
    car.boughtColors.assign(8, true);
    car.ramSkiner.assign(4, 1);
  }
  PM::settings().timerForRuby = "2026.15.06 12:00:00";
  PM::notifications().Add(1, "daily");
  PM::notifications().Add(2, "_gameEnergy");
}

class Progress {
 public:
  Progress() {
    engine::Log::SetEcho(false);
    engine::SettingsStore::Install(engine::SettingsStore::Open(folder_ / "settings.db"));
    ProgressBase<PM>::ResetInstance();
    PlayEverything();
    PM::SaveAll();
  }
  ~Progress() {
    ProgressBase<PM>::ResetInstance();
    engine::SettingsStore::Install(nullptr);
  }

 private:
  TempDir folder_;
};

// The worst case: every record changed since the last save, so all eight are written.
void SaveAllEveryRecordChanged(benchmark::State& state) {
  Progress progress;
  int n = 0;
  for (auto _ : state) {
    ++n;
    PM::game().currency = n;
    PM::cars()[n % 5].boughtWheels = n % 7;
    PM::levels().animatedCups = n;
    PM::review().isShareReplay = n % 2;
    PM::settings().CollReclamForFuel = n;
    PM::notifications().notifications[0].id = n;
    PM::facebook().p_fb_newWindow = n;
    PM::tutorial().p_tutorShop = n % 2;
    PM::SaveAll();
  }
  state.counters["bytes"] = static_cast<double>(engine::Xml::Serialize(PM::levels()).size() +
                                                engine::Xml::Serialize(PM::cars()).size() +
                                                engine::Xml::Serialize(PM::game()).size());
}
BENCHMARK(SaveAllEveryRecordChanged)->Unit(benchmark::kMicrosecond);

// What a race's end changes: coins and statistics, and the level's flags.
void SaveAllAfterARace(benchmark::State& state) {
  Progress progress;
  int n = 0;
  for (auto _ : state) {
    ++n;
    PM::game().currency = n;
    PM::game().statistics.totalKills = n;
    PM::levels().Pack(2).Level(n % 12 + 1).isMissionAnimated = n % 2;
    PM::SaveAll();
  }
}
BENCHMARK(SaveAllAfterARace)->Unit(benchmark::kMicrosecond);

// Reading `cars` writes the car array; unchanged, that write is a comparison.
void ReadCars(benchmark::State& state) {
  Progress progress;
  for (auto _ : state) benchmark::DoNotOptimize(PM::cars().data());
}
BENCHMARK(ReadCars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
