#include "core/tables/LevelTable.h"

#include "core/tables/Config.h"

const LevelData* FindLevelEntry(const GameData& table, int pack, int level) {
  if (pack < 1 || level < 1 || static_cast<size_t>(pack) > table.packs.size()) return nullptr;
  const std::vector<LevelData>& levels = table.packs[static_cast<size_t>(pack) - 1].levels;
  if (static_cast<size_t>(level) > levels.size()) return nullptr;
  return &levels[static_cast<size_t>(level) - 1];
}

std::optional<LevelData> FindLevelEntry(int pack, int level) {
  const GameData table = Config::Load<GameData>("LevelData");
  if (const LevelData* entry = FindLevelEntry(table, pack, level)) return *entry;
  return std::nullopt;
}

std::string LevelSceneName(int pack, int baseLevel) { return std::to_string(pack) + "_" + std::to_string(baseLevel); }
