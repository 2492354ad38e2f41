/*
 * Turns pack and level numbers that start at 1 into table entries, and builds and tests race scene
 * names.
 */
#include "core/tables/LevelTable.h"

#include <algorithm>

#include "core/tables/Config.h"

const LevelData* FindLevelEntry(const GameData& table, int pack, int level) {
  // Without the tests for less than 1, a 0 would pass the size test and then wrap to a huge index.
  if (pack < 1 || level < 1 || static_cast<size_t>(pack) > table.packs.size()) return nullptr;
  const std::vector<LevelData>& levels = table.packs[static_cast<size_t>(pack) - 1].levels;
  if (static_cast<size_t>(level) > levels.size()) return nullptr;
  return &levels[static_cast<size_t>(level) - 1];
}

std::optional<LevelData> FindLevelEntry(int pack, int level) {
  const GameData table = Config::Load<GameData>("LevelData");
  // The entry is copied, since the pointer leads into a table that ends with this call.
  if (const LevelData* entry = FindLevelEntry(table, pack, level)) return *entry;
  return std::nullopt;
}

std::string LevelSceneName(int pack, int baseLevel) { return std::to_string(pack) + "_" + std::to_string(baseLevel); }

bool IsLevelSceneName(std::string_view scene) {
  const auto digits = [](std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; });
  };
  const size_t bar = scene.find('_');
  // "2_5" passes; "_5" has an empty part, and "2_5_1" leaves "5_1", which is not all digits.
  return bar != std::string_view::npos && digits(scene.substr(0, bar)) && digits(scene.substr(bar + 1));
}
