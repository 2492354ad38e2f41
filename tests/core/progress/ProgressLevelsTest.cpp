/*
 * Checks how packs and levels are created, opened, stepped through and saved, and how retention
 * days are reported. Packs are numbered 1 to 6 and levels 1 to 12, and the number is also the
 * index into the stored arrays. Lookups fill empty slots, so tests that care about a null slot
 * read the arrays directly. Winning takes three steps on the active level: mark it complete, open
 * the next one, then make that one current.
 */
#include <gtest/gtest.h>

#include "tests/support/ProgressFixture.h"

using PM = ProgressManager;
using testing_support::ProgressTest;

namespace {

// An empty list opens the pack alone and leaves its levels as they are.
void Open(int pack, std::initializer_list<int> levels) {
  PM::levels().Pack(pack).isOpen = true;
  for (int l : levels) PM::levels().Pack(pack).Level(l).isOpen = true;
}

void Activate(int pack, int level) {
  PM::levels().active_pack = static_cast<uint8_t>(pack);
  PM::levels().active_level = static_cast<uint8_t>(level);
}

// The lookup creates a missing entry, so this cannot show whether a slot was still null.
bool IsOpen(int pack, int level) { return PM::levels().Pack(pack).Level(level).isOpen; }

}  // namespace

TEST_F(ProgressTest, PacksAndLevelsAreMadeOnFirstLookupAndPackOneIsAlwaysOpen) {
  EXPECT_TRUE(PM::levels().Pack(1).isOpen);
  EXPECT_FALSE(PM::levels().Pack(2).isOpen);
  // Read from the array itself, because Pack(3) would create the entry.
  EXPECT_FALSE(PM::levels()._pack[3].has_value());
  PM::PackInfo& pack3 = PM::levels().Pack(3);
  EXPECT_EQ(pack3, PM::PackInfo{});
  EXPECT_EQ(pack3.Level(4), PM::LevelInfo{});
  EXPECT_TRUE(pack3._level[4].has_value());
  // The active pack and level.
  Activate(3, 4);
  // Comparing addresses shows that the calls without arguments return the stored objects, not
  // copies.
  EXPECT_EQ(&PM::levels().Pack(), &pack3);
  EXPECT_EQ(&PM::levels().Pack().Level(), &pack3.Level(4));

  PM::levels().Pack(1).isOpen = false;
  EXPECT_TRUE(PM::levels().Pack(1).isOpen);
}

TEST_F(ProgressTest, AStoredPackOrLevelArrayOfAnotherLengthIsResizedOnLookupAndRewritten) {
  // A shorter record: 5 pack slots and 10 level slots, where a lookup brings them to 7 and 14. The
  // flags on pack 2 and its level 9 must survive the resizing.
  PM::Levels old;
  old._pack.resize(5);
  old._pack[2].emplace();
  old._pack[2]->isOpen = true;
  old._pack[2]->_level.resize(10);
  old._pack[2]->_level[9].emplace();
  old._pack[2]->_level[9]->isComplete = true;
  store().SetString(kLevelsKey, engine::Xml::Serialize(old));

  EXPECT_EQ(PM::levels()._pack.size(), 5u);  // as stored, until the first lookup
  EXPECT_TRUE(PM::levels().Pack(2).isOpen);
  EXPECT_EQ(PM::levels()._pack.size(), 7u);
  EXPECT_TRUE(PM::levels().Pack(2).Level(9).isComplete);
  EXPECT_EQ(PM::levels().Pack(2)._level.size(), 14u);

  // The test never saves, so the new lengths can only have been written by the lookups.
  auto stored = engine::Xml::Deserialize<PM::Levels>(store().GetString(kLevelsKey));
  ASSERT_TRUE(stored) << stored.error();
  EXPECT_EQ(stored->_pack.size(), 7u);
  EXPECT_EQ(stored->_pack[2]->_level.size(), 14u);
}

TEST_F(ProgressTest, LastAvailablePackAndLevel) {
  uint8_t pack = 0, level = 0;
  PM::levels().SetActiveLastAvailable(pack, level);
  EXPECT_EQ(pack, 1);
  EXPECT_EQ(level, 1);

  Open(1, {2, 3, 4});
  EXPECT_EQ(PM::levels().GetLastAvailableLevelInPack(1), 4);
  // With levels up to 12 open the answer is 9: levels 10 to 12 are not counted.
  Open(1, {5, 6, 7, 8, 9, 10, 11, 12});
  EXPECT_EQ(PM::levels().GetLastAvailableLevelInPack(1), 9);
  Open(2, {1, 3});  // a gap: level 2 closed
  EXPECT_EQ(PM::levels().GetLastAvailableLevelInPack(2), 1);

  // Packs 5 and 6 never count.
  Open(5, {1});
  Open(6, {1});
  PM::levels().SetActiveLastAvailable(pack, level);
  EXPECT_EQ(pack, 2);
  EXPECT_EQ(level, 1);
  // Pack 4 is taken as the later open pack, although pack 3 is open too. Only its level 2 is open
  // and the answer is still 2, so a closed level 1 does not count as a gap.
  Open(3, {});
  Open(4, {2});
  PM::levels().SetActiveLastAvailable(pack, level);
  EXPECT_EQ(pack, 4);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(PM::levels().active_pack, 1);  // nothing changes
}

TEST_F(ProgressTest, WinningALevelOpensTheNextOneAndAfterLevelNineTheNextPack) {
  struct Case {
    int pack, level;
    std::vector<std::pair<int, int>> opened;  // (pack, level); level 0: the pack itself
  };
  // Level 9 also opens the next pack with its level 1, except that pack 4 leads to pack 6,
  // skipping 5, and pack 6 leads nowhere. Level 12 opens nothing.
  const Case cases[] = {
      {1, 3, {{1, 4}}},
      {2, 9, {{2, 10}, {3, 0}, {3, 1}}},
      {4, 9, {{4, 10}, {6, 0}, {6, 1}}},
      {6, 9, {{6, 10}}},
      {5, 11, {{5, 12}}},
      {4, 12, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pack << "/" << c.level);
    PM::Reset();
    Activate(c.pack, c.level);
    PM::OpenNextLevel();
    // Exactly these and pack 1 are open.
    for (int p = 1; p <= 6; ++p) {
      // Level 0 asks about the pack itself. For 2/9 this is true for 2/10, 3/0 and 3/1, but not
      // for 2/0, because Activate does not open the pack it selects.
      auto expected = [&](int level) {
        if (p == 1 && level == 0) return true;
        for (auto [op, ol] : c.opened)
          if (op == p && ol == level) return true;
        return false;
      };
      EXPECT_EQ(PM::levels().Pack(p).isOpen, expected(0)) << "pack " << p;
      for (int l = 1; l <= 12; ++l) EXPECT_EQ(IsOpen(p, l), expected(l)) << p << "/" << l;
    }
    EXPECT_TRUE(store().HasKey(kLevelsKey));  // saved
    EXPECT_EQ(PM::levels().active_pack, c.pack);
    EXPECT_EQ(PM::levels().active_level, c.level);
  }
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "The last level is won!!! ///Todo goto level gallery! Maybe..."));
}

TEST_F(ProgressTest, StepingToTheNextLevelNeedsTheActiveOneComplete) {
  struct Case {
    int pack, level, nextPack, nextLevel;
  };
  // Only packs 1 to 3 move on to the next pack after level 9. 4/9 steps to 4/10 even though
  // winning it also opens pack 6, and 2/12 has no next level, so it stays.
  const Case cases[] = {{1, 1, 1, 2}, {3, 9, 4, 1}, {4, 9, 4, 10}, {5, 9, 5, 10}, {2, 11, 2, 12}, {2, 12, 2, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.pack << "/" << c.level);
    PM::Reset();
    Activate(c.pack, c.level);
    PM::levels().Pack().Level().isComplete = true;
    PM::SetNextLevelAsCurrent();
    EXPECT_EQ(PM::levels().active_pack, c.nextPack);
    EXPECT_EQ(PM::levels().active_level, c.nextLevel);
    EXPECT_TRUE(store().HasKey(kLevelsKey));  // saved, level 12 too
  }

  // Starting from an empty store lets the last check show that a refused step saves nothing.
  PM::Reset();
  Activate(2, 3);
  PM::SetNextLevelAsCurrent();
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Can't set active next level because current is not complete!"));
  EXPECT_EQ(PM::levels().active_level, 3);
  EXPECT_FALSE(store().HasKey(kLevelsKey));
}

TEST_F(ProgressTest, LevelsOpenOneAfterAnotherThroughTheWholeGame) {
  // Win every level in turn, the way the result window moves on: 1/1 ... 1/9, 2/1 ... 4/9, 4/10 ... 4/12.
  std::vector<std::pair<int, int>> played;
  // The expected path has 3 * 9 + 12 = 39 levels; the limit only ends a run that never settles.
  for (int guard = 0; guard < 100; ++guard) {
    const int pack = PM::levels().active_pack, level = PM::levels().active_level;
    // Level 1/1 is playable from the start without its open flag being set.
    ASSERT_TRUE(IsOpen(pack, level) || (pack == 1 && level == 1)) << pack << "/" << level;
    played.emplace_back(pack, level);
    // The flag has to come first, as the step refuses an incomplete level. Opening comes before
    // stepping because it works from the level that is active.
    PM::levels().Pack().Level().isComplete = true;
    PM::OpenNextLevel();
    PM::SetNextLevelAsCurrent();
    // At 4/12 the step leaves the active level in place, which ends the game.
    if (PM::levels().active_pack == pack && PM::levels().active_level == level) break;
  }
  std::vector<std::pair<int, int>> expected;
  for (int p = 1; p <= 3; ++p)
    for (int l = 1; l <= 9; ++l) expected.emplace_back(p, l);
  for (int l = 1; l <= 12; ++l) expected.emplace_back(4, l);
  EXPECT_EQ(played, expected);
  // On the way the arena levels 10 of packs 1 to 3 and pack 6 opened; the tournament did not.
  for (int p = 1; p <= 3; ++p) EXPECT_TRUE(IsOpen(p, 10)) << p;
  EXPECT_TRUE(PM::levels().Pack(6).isOpen);
  EXPECT_TRUE(IsOpen(6, 1));
  EXPECT_FALSE(PM::levels().Pack(5).isOpen);
  // And it all was saved.
  Reload();
  EXPECT_EQ(PM::levels().active_pack, 4);
  EXPECT_EQ(PM::levels().active_level, 12);
  EXPECT_TRUE(PM::levels().Pack(4).Level(12).isComplete);
}

TEST_F(ProgressTest, OpenAllLevelsOpensEveryPackAndLevelAndWritesTheRecord) {
  PM::OpenAllLevels();
  for (int p = 1; p <= 6; ++p) {
    EXPECT_TRUE(PM::levels().Pack(p).isOpen) << p;
    for (int l = 1; l <= 12; ++l) EXPECT_TRUE(IsOpen(p, l)) << p << "/" << l;
  }
  EXPECT_TRUE(store().HasKey(kLevelsKey));
  EXPECT_TRUE(store().HasKey("ProgressManager+Review+p_review"));
  // The game record stays unwritten, so this is not a full save.
  EXPECT_FALSE(store().HasKey(kGameKey));
}

TEST_F(ProgressTest, RetentionDaysAreRecordedAndReportedOncePerDay) {
  clock().Set(engine::DateTime::FromParts(2026, 6, 15, 9, 0, 0));
  PM::levels().SendRetention();
  clock().Advance(3600 * 10);  // later the same day
  PM::levels().SendRetention();
  // The second call falls on the same date, so it adds neither an entry nor a report.
  ASSERT_EQ(PM::levels().retention.size(), 1u);
  EXPECT_EQ(PM::levels().retention[0].day, "2026.06.15");
  EXPECT_EQ(log().Count("Analytics: retention |  classic retention | day_1"), 1u);
  EXPECT_EQ(log().Count("Analytics: retention | rolling retention | day_1"), 1u);

  // The third calendar day after the first start (just after midnight).
  clock().Set(engine::DateTime::FromParts(2026, 6, 18, 0, 5, 0));
  PM::levels().SendRetention();
  EXPECT_EQ(PM::levels().retention.size(), 2u);
  // The classic number counts calendar days from the first recorded one, 18 - 15 + 1 = 4, although
  // less than three full days have passed. The rolling number counts the recorded days, here 2.
  EXPECT_TRUE(log().Contains("Analytics: retention |  classic retention | day_4"));
  EXPECT_TRUE(log().Contains("Analytics: retention | rolling retention | day_2"));
  EXPECT_TRUE(PM::levels().retention.back().isToday());
  EXPECT_FALSE(PM::levels().retention.front().isToday());

  // The new day reaches the store with the next save, and still counts after a restart.
  PM::SaveAll();
  Reload();
  log().Clear();
  PM::levels().SendRetention();
  EXPECT_FALSE(log().Contains("Analytics:"));
}

TEST_F(ProgressTest, ARetentionDayThatDoesNotReadIsSkipped) {
  PM::levels().retention = {PM::Retention{"15/06/2026"}, PM::Retention{"2026.06.16"}};
  clock().Set(engine::DateTime::FromParts(2026, 6, 20, 12, 0, 0));
  PM::levels().SendRetention();
  // The unreadable entry cannot be the first day, so counting starts from the 16th: 20 - 16 + 1 =
  // 5. It still counts as a recorded day, so the rolling number is 3 with today's entry.
  EXPECT_TRUE(log().Contains("Analytics: retention |  classic retention | day_5"));
  EXPECT_TRUE(log().Contains("Analytics: retention | rolling retention | day_3"));
}
