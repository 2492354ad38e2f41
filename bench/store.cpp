// Cost of the progress save path: a settings-store save of a full progress (the eight records of a
// fully played progress, 61 KB), beside bare SQLite saving the same entries, and an XML round trip
// of a record of the saved progress.
#include <benchmark/benchmark.h>

#include "core/progress/ProgressManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/xml/Xml.h"
#include "bench/BareStore.h"
#include "bench/FullProgress.h"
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

/// The saved records of a fully played progress, as SaveAll writes them (key, text).
BareStore::Entries FullProgressEntries() {
  auto previous = engine::SettingsStore::Install(std::make_shared<engine::SettingsStore>());
  ProgressBase<ProgressManager>::ResetInstance();
  full_progress::PlayEverything();
  ProgressManager::SaveAll();
  BareStore::Entries entries;
  for (const std::string& key : full_progress::RecordKeys())
    entries.emplace_back(key, engine::SettingsStore::Current().GetString(key));
  ProgressBase<ProgressManager>::ResetInstance();
  engine::SettingsStore::Install(previous);
  return entries;
}

// The store beside bare SQLite writing the same entries to a file of its own; a character of each
// record changes between saves.
void SettingsSaveOfAFullProgress(benchmark::State& state) {
  TempDir folder;
  size_t bytes = 0;
  {
    auto store = engine::SettingsStore::Open(folder / "settings.db");
    BareStore bare(folder / "bare.db");
    BareStore::Entries entries = FullProgressEntries();
    for (const auto& [key, value] : entries) bytes += key.size() + value.size();
    long generation = 0;
    SideBySide timing(state);
    for (auto _ : state) {
      ++generation;
      for (auto& [key, value] : entries)
        if (!value.empty()) value[generation % value.size()] = static_cast<char>('a' + generation % 26);
      timing.Engine([&] {
        for (const auto& [key, value] : entries) store->SetString(key, value);
        if (!store->Save()) state.SkipWithError("save failed");
      });
      timing.Bare([&] {
        if (!bare.Save(entries)) state.SkipWithError("bare save failed");
      });
    }
  }
  state.counters["bytes"] = static_cast<double>(bytes);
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
