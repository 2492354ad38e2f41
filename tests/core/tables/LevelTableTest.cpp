// Finding a level in the level table: every address outside the table has no entry, whatever
// side it falls off.
#include <gtest/gtest.h>

#include "core/tables/Config.h"
#include "core/tables/LevelTable.h"
#include "tests/core/TablesFixture.h"

namespace {

// Checks how a pack and a level number, both counted from 1, lead to an entry: first in a small
// table built by hand, then in the content table, which the overload without a table argument
// answers from.
LevelData Entry(int baseLevel) {
  LevelData entry;
  entry.baseLevel = baseLevel;
  return entry;
}

TEST(LevelTableTest, AnEntryIsFoundOnlyInsideTheTable) {
  // Pack 1 holds two levels, pack 2 one.
  GameData table;
  table.packs.resize(2);
  table.packs[0].levels = {Entry(11), Entry(12)};
  table.packs[1].levels = {Entry(21)};
  struct Case {
    int pack, level, baseLevel;  // baseLevel 0: no entry
  };
  // The level limit belongs to the pack: 2/2 has no entry although pack 1 does have a second
  // level. A 0 fails on either side because numbering starts at 1.
  for (Case c : {Case{1, 1, 11}, Case{1, 2, 12}, Case{2, 1, 21}, Case{0, 1, 0}, Case{1, 0, 0}, Case{-1, 1, 0},
                 Case{1, -1, 0}, Case{3, 1, 0}, Case{1, 3, 0}, Case{2, 2, 0}}) {
    SCOPED_TRACE(std::to_string(c.pack) + "/" + std::to_string(c.level));
    const LevelData* entry = FindLevelEntry(table, c.pack, c.level);
    if (c.baseLevel == 0) {
      EXPECT_EQ(entry, nullptr);
    } else {
      ASSERT_NE(entry, nullptr);
      EXPECT_EQ(entry->baseLevel, c.baseLevel);
    }
  }
  // With no packs at all, even the first address gives null.
  EXPECT_EQ(FindLevelEntry(GameData{}, 1, 1), nullptr);
}

using LevelTableContentTest = TablesTest;

TEST_F(LevelTableContentTest, TheContentTableAnswersItsSixPacksOfTwelveAndNothingBeyond) {
  const GameData table = Config::Load<GameData>("LevelData");
  // The first address, one in the middle and the last; 6/12 is compared with packs[5].levels[11].
  for (auto [pack, level] : {std::pair{1, 1}, std::pair{5, 9}, std::pair{6, 12}}) {
    const std::optional<LevelData> entry = FindLevelEntry(pack, level);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->baseLevel, table.packs[pack - 1].levels[level - 1].baseLevel);
  }
  EXPECT_FALSE(FindLevelEntry(6, 13));
  EXPECT_FALSE(FindLevelEntry(7, 1));
  EXPECT_EQ(LevelSceneName(2, 5), "2_5");
}

}  // namespace
