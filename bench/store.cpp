// Cost of the progress save path: a settings-store save the size of a full progress save, beside
// bare SQLite saving the same entries, and an XML round trip of a record of the saved progress.
#include <benchmark/benchmark.h>

#include "core/progress/ProgressManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/xml/Xml.h"
#include "bench/BareStore.h"
#include "bench/SideBySide.h"
#include "tests/support/TempDir.h"

namespace {

/// A pack of the saved progress with all twelve levels played and won: the record the game writes
/// most (about 4 KB of XML).
ProgressManager::PackInfo PlayedPack() {
  ProgressManager::PackInfo pack;
  pack.isOpen = true;
  for (int i = 1; i <= 12; ++i) {
    ProgressManager::LevelInfo& level = pack.Level(i);
    level.isOpen = level.isComplete = level.isMissionWin = level.isFirstPlace = true;
  }
  return pack;
}

// The store beside bare SQLite writing the same entries to a file of its own.
void SettingsSaveOfAFullProgress(benchmark::State& state) {
  TempDir folder;
  {
    auto store = engine::SettingsStore::Open(folder / "settings.db");
    BareStore bare(folder / "bare.db");
    BareStore::Entries entries;
    for (int i = 0; i < 8; ++i) entries.emplace_back("ProgressManager+Record" + std::to_string(i), std::string(2048, 'v'));
    long generation = 0;
    SideBySide timing(state);
    for (auto _ : state) {
      ++generation;
      for (auto& [key, value] : entries) value[generation % 2048] = static_cast<char>('a' + generation % 26);
      timing.Engine([&] {
        for (const auto& [key, value] : entries) store->SetString(key, value);
        if (!store->Save()) state.SkipWithError("save failed");
      });
      timing.Bare([&] {
        if (!bare.Save(entries)) state.SkipWithError("bare save failed");
      });
    }
  }
}
BENCHMARK(SettingsSaveOfAFullProgress)->UseManualTime()->Unit(benchmark::kMicrosecond);

void XmlRoundTripOfAPlayedPack(benchmark::State& state) {
  const ProgressManager::PackInfo pack = PlayedPack();
  size_t bytes = engine::Xml::Serialize(pack).size();
  for (auto _ : state) {
    std::string text = engine::Xml::Serialize(pack);
    auto back = engine::Xml::Deserialize<ProgressManager::PackInfo>(text);
    if (!back) state.SkipWithError(back.error().c_str());
    benchmark::DoNotOptimize(back);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(XmlRoundTripOfAPlayedPack)->Unit(benchmark::kMicrosecond);

void XmlWriteOnly(benchmark::State& state) {
  const ProgressManager::PackInfo pack = PlayedPack();
  for (auto _ : state) benchmark::DoNotOptimize(engine::Xml::Serialize(pack));
}
BENCHMARK(XmlWriteOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
