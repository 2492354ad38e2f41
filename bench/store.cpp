// Cost of the progress save path: a settings-store save the size of a full progress save, and an
// XML round trip of a record of about 5 KB.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/store/SettingsStore.h"
#include "engine/xml/Xml.h"

namespace {

struct Level {
  static constexpr std::string_view XmlName = "LevelInfo";
  bool isOpen = true, isComplete = true, isMissionWin = false, isFirstPlace = true;
  bool isMissionAnimated = false, isFirstPlaceAnimated = false, backgroundAnimed = false;
  template <class V>
  void Fields(V& v) {
    v("isOpen", isOpen);
    v("isComplete", isComplete);
    v("isMissionWin", isMissionWin);
    v("isFirstPlace", isFirstPlace);
    v("isMissionAnimated", isMissionAnimated);
    v("isFirstPlaceAnimated", isFirstPlaceAnimated);
    v("backgroundAnimed", backgroundAnimed);
  }
};

struct Pack {
  static constexpr std::string_view XmlName = "PackInfo";
  bool isOpen = true;
  bool packAnimed = false;
  std::string caption = "Desert canyon";
  int coins = 123456;
  float best = 71.25f;
  engine::DateTime opened = engine::DateTime::FromParts(2019, 1, 14, 10, 30, 0);
  std::vector<int> prices{100, 250, 500, 1000, 2000, 4000};
  std::vector<std::optional<Level>> _level;
  Pack() {
    _level.resize(14);
    for (int i = 1; i <= 13; ++i) _level[i] = Level();
  }
  template <class V>
  void Fields(V& v) {
    v("isOpen", isOpen);
    v("packAnimed", packAnimed);
    v("caption", caption);
    v("coins", coins);
    v("best", best);
    v("opened", opened);
    v("prices", prices);
    v("_level", _level);
  }
};

std::filesystem::path TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "gravelrush-bench-XXXXXX").string();
  return mkdtemp(pattern.data());
}

void SettingsSaveOfAFullProgress(benchmark::State& state) {
  auto folder = TempFolder();
  {
    auto store = engine::SettingsStore::Open(folder / "settings.db");
    std::vector<std::string> values(8, std::string(2048, 'v'));
    long generation = 0;
    for (auto _ : state) {
      ++generation;
      for (size_t i = 0; i < values.size(); ++i) {
        values[i][generation % 2048] = static_cast<char>('a' + generation % 26);
        store->SetString("ProgressManager+Record" + std::to_string(i), values[i]);
      }
      if (!store->Save()) state.SkipWithError("save failed");
    }
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(SettingsSaveOfAFullProgress)->Unit(benchmark::kMicrosecond);

void XmlRoundTripOfA5KbRecord(benchmark::State& state) {
  Pack pack;
  size_t bytes = engine::Xml::Serialize(pack).size();
  for (auto _ : state) {
    std::string text = engine::Xml::Serialize(pack);
    auto back = engine::Xml::Deserialize<Pack>(text);
    if (!back) state.SkipWithError(back.error().c_str());
    benchmark::DoNotOptimize(back);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(XmlRoundTripOfA5KbRecord)->Unit(benchmark::kMicrosecond);

void XmlWriteOnly(benchmark::State& state) {
  Pack pack;
  for (auto _ : state) benchmark::DoNotOptimize(engine::Xml::Serialize(pack));
}
BENCHMARK(XmlWriteOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
