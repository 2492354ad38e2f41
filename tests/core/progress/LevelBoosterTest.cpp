/*
 * Checks the list of lost levels, kept in the settings store as one string under LEVEL_LOSE. An
 * entry is two numbers joined by an underscore, and entries are joined by a vertical bar. A loss
 * appends an entry unless it is already there, a win removes it, and both work on the store that
 * is current at that moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/progress/LevelBooster.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/EngineFixture.h"

namespace {

using Entries = std::vector<std::string>;

class LevelBoosterTest : public testing_support::EngineTest {
 protected:
  engine::SettingsStore& store() { return engine::SettingsStore::Current(); }
};

TEST_F(LevelBoosterTest, ALossIsRecordedOnceAndAWinClearsItLeavingTheOthersInOrder) {
  LevelBooster::LevelLose(2, 5);
  LevelBooster::LevelLose(2, 5);
  EXPECT_EQ(store().GetString("LEVEL_LOSE"), "2_5");
  LevelBooster::LevelLose(1, 3);
  LevelBooster::LevelLose(4, 12);
  EXPECT_EQ(LevelBooster::LosedLevels(), (Entries{"2_5", "1_3", "4_12"}));
  EXPECT_TRUE(LevelBooster::IsPreviousLost(1, 3));

  // The first entry goes together with its separator, so no leading bar remains.
  LevelBooster::LevelWin(2, 5);
  EXPECT_EQ(store().GetString("LEVEL_LOSE"), "1_3|4_12");
  EXPECT_FALSE(LevelBooster::IsPreviousLost(2, 5));
}

TEST_F(LevelBoosterTest, EntriesMatchWholeAndEmptyPiecesAreIgnored) {
  // Splitting this gives five pieces, three of them empty.
  store().SetString("LEVEL_LOSE", "|2_50||1_3|");
  EXPECT_EQ(LevelBooster::LosedLevels(), (Entries{"2_50", "1_3"}));
  // "2_5" is the beginning of "2_50", and "1_3" of "1_30", so a substring search would fail one of
  // these two checks.
  EXPECT_FALSE(LevelBooster::IsPreviousLost(2, 5));
  EXPECT_FALSE(LevelBooster::IsPreviousLost(1, 30));
  EXPECT_TRUE(LevelBooster::IsPreviousLost(2, 50));

  LevelBooster::LevelWin(2, 5);
  EXPECT_EQ(store().GetString("LEVEL_LOSE"), "|2_50||1_3|") << "a level never lost does not write the store";
  // A new loss rewrites the string from the entries that were read, which drops the empty pieces.
  LevelBooster::LevelLose(2, 5);
  EXPECT_EQ(store().GetString("LEVEL_LOSE"), "2_50|1_3|2_5");
}

TEST_F(LevelBoosterTest, LossesAndWinsAreOnDiskAtOnce) {
  const auto file = dataDir() / "settings.db";
  auto previous = engine::SettingsStore::Install(engine::SettingsStore::Open(file));
  LevelBooster::LevelLose(3, 7);
  // Opening the file again reads what was written to it, not what the installed store holds in
  // memory.
  EXPECT_EQ(engine::SettingsStore::Open(file)->GetString("LEVEL_LOSE"), "3_7");
  LevelBooster::LevelWin(3, 7);
  EXPECT_EQ(engine::SettingsStore::Open(file)->GetString("LEVEL_LOSE"), "");
  engine::SettingsStore::Install(previous);
}

TEST_F(LevelBoosterTest, NothingStoredReadsAsNoLossesAndAWinWritesNothing) {
  EXPECT_TRUE(LevelBooster::LosedLevels().empty());
  LevelBooster::LevelWin(1, 1);
  EXPECT_FALSE(store().HasKey("LEVEL_LOSE"));
}

}  // namespace
