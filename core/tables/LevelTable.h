#pragma once
// Finding a level in the level table "LevelData" and naming its race scene. Pack p, level l is
// packs[p - 1].levels[l - 1]; an address outside the table (0, negative or past its end) has no
// entry, and each caller decides what a missing entry means for it.
#include <optional>
#include <string>
#include <string_view>

#include "core/tables/GameData.h"

/// Level `level` of pack `pack` in `table`, or nullptr when the table holds no such entry.
const LevelData* FindLevelEntry(const GameData& table, int pack, int level);
/// The same, from the table "LevelData" read for this call.
std::optional<LevelData> FindLevelEntry(int pack, int level);
/// The race scene of a level: its pack, "_", its entry's baseLevel ("2_5").
std::string LevelSceneName(int pack, int baseLevel);
/// Whether a scene's name is of that form (digits, "_", digits), whether the table has the level or not.
bool IsLevelSceneName(std::string_view scene);
