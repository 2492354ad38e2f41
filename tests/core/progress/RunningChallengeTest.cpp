// Which challenge a challenge race plays: the first period flag set picks it, and a daily index
// the list does not hold, or no flag at all, means none (nothing is counted or shown).
#include <gtest/gtest.h>

#include "core/progress/RunningChallenge.h"

namespace {

using PM = ProgressManager;

TEST(RunningChallengeTest, TheFirstPeriodFlagSetPicksTheChallenge) {
  enum Picked { Day0, Day2, Week, Month, None };
  struct Case {
    bool daily, week, month;
    int forDailyStart;
    Picked picked;
  };
  for (Case c : {Case{true, false, false, 0, Day0}, Case{true, false, false, 2, Day2}, Case{true, true, true, 2, Day2},
                 Case{false, true, true, 0, Week}, Case{false, false, true, 1, Month},
                 Case{false, false, false, 0, None}, Case{true, true, true, 3, None},
                 Case{true, false, true, -1, None}}) {
    SCOPED_TRACE(std::to_string(c.daily) + std::to_string(c.week) + std::to_string(c.month) + " day " +
                 std::to_string(c.forDailyStart));
    PM::Settings s;
    s.StartDailt = c.daily;
    s.StartWeek = c.week;
    s.StartMonth = c.month;
    s.forDailyStart = c.forDailyStart;
    PM::ForChalenges* expected[] = {&s.dailyChal[0], &s.dailyChal[2], &s.weekChal, &s.monthChal, nullptr};
    EXPECT_EQ(RunningChallenge(s), expected[c.picked]);
  }
}

TEST(RunningChallengeTest, TheReachedAmountIsTheFirstMissionFlagsCounterWithTheRaceNotYetBooked) {
  PM::ForChalenges item;
  item.collectedCoins = 100;
  item.collectedCup = 4;
  item.makeFlip = 10;
  item.killEnemy = 20;
  struct Case {
    bool coin, cups, flips, kills;
    std::optional<int> reached;
  };
  // The race brings 5 coins, 2 flips and 3 kills; cups are booked only at the finish.
  for (Case c : {Case{true, true, true, true, 105}, Case{false, true, true, true, 4}, Case{false, false, true, true, 12},
                 Case{false, false, false, true, 23}, Case{false, false, false, false, std::nullopt}}) {
    PM::Settings s;
    s.StartMissionsCoin = c.coin;
    s.StartMissionsCups = c.cups;
    s.StartMissionsFlips = c.flips;
    s.StartMissionsKils = c.kills;
    EXPECT_EQ(ChallengeReached(s, item, 5, 2, 3), c.reached);
  }
}

}  // namespace
