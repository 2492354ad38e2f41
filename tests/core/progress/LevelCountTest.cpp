// Counting marked levels over a range of packs and level slots: the garage's four packs, the car
// selection's five and the map's six, and a pack whose level array is longer than its twelve.
#include <gtest/gtest.h>

#include "core/progress/LevelCount.h"
#include "tests/support/ProgressFixture.h"

namespace {

using PM = ProgressManager;
using testing_support::ProgressTest;

TEST_F(ProgressTest, MarkedLevelsAreCountedOverTheRangeAsked) {
  auto mark = [](int pack, int level, bool PM::LevelInfo::*flag) { (PM::levels().Pack(pack).Level(level)).*flag = true; };
  mark(1, 1, &PM::LevelInfo::isMissionWin);
  mark(4, 12, &PM::LevelInfo::isMissionWin);
  mark(5, 3, &PM::LevelInfo::isMissionWin);
  mark(6, 12, &PM::LevelInfo::isMissionWin);
  mark(6, 12, &PM::LevelInfo::isFirstPlace);
  mark(2, 2, &PM::LevelInfo::isFirstPlace);
  // An older save's pack 3 with a fourteenth entry: slot 13 is counted only by a range that asks.
  PM::levels().Pack(3)._level.resize(14);
  PM::levels().Pack(3)._level[13] = PM::LevelInfo{};
  PM::levels().Pack(3)._level[13]->isMissionWin = true;
  const size_t pack3Length = PM::levels().Pack(3)._level.size();

  struct Case {
    int lastPack, lastLevel;
    bool PM::LevelInfo::*flag;
    int count;
  };
  for (Case c : {Case{4, 13, &PM::LevelInfo::isMissionWin, 3}, Case{5, 13, &PM::LevelInfo::isMissionWin, 4},
                 Case{6, 12, &PM::LevelInfo::isMissionWin, 4}, Case{6, 12, &PM::LevelInfo::isFirstPlace, 2},
                 Case{1, 12, &PM::LevelInfo::isFirstPlace, 0}, Case{0, 12, &PM::LevelInfo::isMissionWin, 0}}) {
    SCOPED_TRACE(std::to_string(c.lastPack) + " packs, " + std::to_string(c.lastLevel) + " slots");
    EXPECT_EQ(CountLevels(c.lastPack, c.lastLevel, c.flag), c.count);
  }
  // Counting reads only: no level array is brought to its length.
  EXPECT_EQ(PM::levels().Pack(3)._level.size(), pack3Length);
}

}  // namespace
