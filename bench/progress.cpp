// Cost of ProgressManager::SaveAll on a fully played progress (every pack and level open and won,
// every car upgraded, a year of retention days), with the store on an SQLite file as in the game,
// beside what a bare program does for the same save: the records the save changed serialised with
// pugixml, the XML library under engine::Xml (bench/PugiRecords.h), and written to a second file
// with plain SQLite calls (bench/BareStore.h). The bare side's texts must be the save's, byte for
// byte, or the benchmark fails: it would be measuring other work.
#include <benchmark/benchmark.h>

#include <functional>
#include <map>

#include "bench/BareStore.h"
#include "bench/FullProgress.h"
#include "bench/PugiRecords.h"
#include "bench/SideBySide.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/TempDir.h"

namespace {

using full_progress::PM;

class Progress {
 public:
  Progress() {
    engine::Log::SetEcho(false);
    engine::SettingsStore::Install(engine::SettingsStore::Open(folder_ / "settings.db"));
    ProgressBase<PM>::ResetInstance();
    full_progress::PlayEverything();
    PM::SaveAll();
    Changed();
    // The live records (references to them stay good), each serialised as a bare program would.
    std::vector<std::function<std::string()>> serialisers = {
        Of(PM::game()), Of(PM::cars()), Of(PM::levels()), Of(PM::review()), Of(PM::settings()),
        Of(PM::notifications()), Of(PM::facebook()), Of(PM::tutorial())};
    std::vector<std::string> keys = full_progress::RecordKeys();
    for (size_t i = 0; i < keys.size(); ++i) serialise_[keys[i]] = std::move(serialisers[i]);
  }
  ~Progress() {
    ProgressBase<PM>::ResetInstance();
    engine::SettingsStore::Install(nullptr);
  }

  /// The entries of the saved progress that changed in the store since the last call.
  BareStore::Entries Changed() {
    BareStore::Entries changed;
    for (const std::string& key : full_progress::RecordKeys()) {
      std::string value = engine::SettingsStore::Current().GetString(key);
      std::string& before = saved_[key];
      if (value != before) changed.emplace_back(key, before = std::move(value));
    }
    return changed;
  }

  /// SaveAll, and then the records it changed serialised by pugixml and written by bare SQLite.
  void Save(SideBySide& timing, benchmark::State& state) {
    timing.Engine([] { PM::SaveAll(); });
    BareStore::Entries changed = Changed();
    bytes_ += WrittenBytes(changed);
    BareStore::Entries bare;
    bare.reserve(changed.size());
    timing.Bare([&] {
      for (const auto& [key, text] : changed) bare.emplace_back(key, serialise_.at(key)());
      if (!bare_.Save(bare)) state.SkipWithError("bare save failed");
    });
    if (bare != changed) state.SkipWithError("pugixml wrote other text than the save");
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

  template <class R>
  static std::function<std::string()> Of(R& record) {
    return [&record] { return pugi_records::Serialize(record); };
  }

  TempDir folder_;
  BareStore bare_{folder_ / "bare.db"};
  std::map<std::string, std::string> saved_;
  std::map<std::string, std::function<std::string()>> serialise_;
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
