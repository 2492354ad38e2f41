// Cost of ProgressManager::SaveAll on a fully played progress (every pack and level open and won,
// every car upgraded, a year of retention days), with the store on an SQLite file as in the game,
// beside bare SQLite writing the same bytes: after each save, the entries the save changed are
// written to a second file with plain SQLite calls (bench/BareStore.h).
#include <benchmark/benchmark.h>

#include <map>

#include "bench/BareStore.h"
#include "bench/SideBySide.h"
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
    Changed();
  }
  ~Progress() {
    ProgressBase<PM>::ResetInstance();
    engine::SettingsStore::Install(nullptr);
  }

  /// The entries of the saved progress that changed in the store since the last call.
  BareStore::Entries Changed() {
    using progress_detail::Key;
    BareStore::Entries changed;
    for (const std::string& key :
         {Key<PM::Game>("p_game"), Key<std::vector<PM::CarUpgrades>>("p_cars"), Key<PM::Levels>("p_levels"),
          Key<PM::Review>("p_review"), Key<PM::Settings>("p_settings"), Key<PM::Notifications>("p_notifications"),
          Key<PM::Facebook>("p_facebook"), Key<PM::Tutorial>("p_tutorial")}) {
      std::string value = engine::SettingsStore::Current().GetString(key);
      std::string& before = saved_[key];
      if (value != before) changed.emplace_back(key, before = std::move(value));
    }
    return changed;
  }

  /// SaveAll, and then the same bytes through bare SQLite.
  void Save(SideBySide& timing, benchmark::State& state) {
    timing.Engine([] { PM::SaveAll(); });
    BareStore::Entries changed = Changed();
    bytes_ += WrittenBytes(changed);
    timing.Bare([&] {
      if (!bare_.Save(changed)) state.SkipWithError("bare save failed");
    });
  }

  /// Bytes written per save, on average.
  double BytesPerSave(const benchmark::State& state) const {
    return static_cast<double>(bytes_) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  }

 private:
  static size_t WrittenBytes(const BareStore::Entries& entries) {
    size_t n = 0;
    for (const auto& [key, value] : entries) n += key.size() + value.size();
    return n;
  }

  TempDir folder_;
  BareStore bare_{folder_ / "bare.db"};
  std::map<std::string, std::string> saved_;
  size_t bytes_ = 0;
};

// The worst case: every record changed since the last save, so all eight are written.
void SaveAllEveryRecordChanged(benchmark::State& state) {
  Progress progress;
  SideBySide timing(state);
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
    progress.Save(timing, state);
  }
  state.counters["bytes"] = progress.BytesPerSave(state);
}
BENCHMARK(SaveAllEveryRecordChanged)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What a race's end changes: coins and statistics, and a level's flags (flipped, so that the
// levels record changes in every save).
void SaveAllAfterARace(benchmark::State& state) {
  Progress progress;
  SideBySide timing(state);
  int n = 0;
  for (auto _ : state) {
    ++n;
    PM::game().currency = n;
    PM::game().statistics.totalKills = n;
    PM::LevelInfo& level = PM::levels().Pack(2).Level(n % 12 + 1);
    level.isMissionAnimated = !level.isMissionAnimated;
    progress.Save(timing, state);
  }
  state.counters["bytes"] = progress.BytesPerSave(state);
}
BENCHMARK(SaveAllAfterARace)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Reading `cars` writes the car array; unchanged, that write is a comparison.
void ReadCars(benchmark::State& state) {
  Progress progress;
  for (auto _ : state) benchmark::DoNotOptimize(PM::cars().data());
}
BENCHMARK(ReadCars)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
