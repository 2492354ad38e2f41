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

// The race's pick: the challenge and the counter of the first mission flag set; after a death the
// cups flag is passed over. The reached amount adds this race's coins, flips and kills.
TEST(RunningChallengeTest, TheRacesPickIsTheFirstMissionFlagsCounterOfTheRunningChallenge) {
  using C = ChallengeCounter;
  struct Case {
    bool coin, cups, flips, kills, passCups;
    std::optional<C> counter;
    int reached;
  };
  // The race brings 5 coins, 2 flips and 3 kills; cups are booked only at the finish.
  for (Case c : {Case{true, true, true, true, false, C::Coins, 105}, Case{false, true, true, true, false, C::Cups, 4},
                 Case{false, true, true, true, true, C::Flips, 12}, Case{false, false, true, true, false, C::Flips, 12},
                 Case{false, false, false, true, false, C::Kills, 23}, Case{false, true, false, false, true, std::nullopt, 0},
                 Case{false, false, false, false, false, std::nullopt, 0}}) {
    SCOPED_TRACE(std::to_string(c.coin) + std::to_string(c.cups) + std::to_string(c.flips) + std::to_string(c.kills) +
                 (c.passCups ? " passing cups" : ""));
    PM::Settings s;
    s.StartWeek = true;
    s.weekChal.collectedCoins = 100;
    s.weekChal.collectedCup = 4;
    s.weekChal.makeFlip = 10;
    s.weekChal.killEnemy = 20;
    s.StartMissionsCoin = c.coin;
    s.StartMissionsCups = c.cups;
    s.StartMissionsFlips = c.flips;
    s.StartMissionsKils = c.kills;
    EXPECT_EQ(ChallengeCounterOf(s, c.passCups), c.counter);
    const std::optional<ChallengePick> pick = PickChallenge(s, c.passCups);
    ASSERT_EQ(pick.has_value(), c.counter.has_value());
    if (!pick) continue;
    EXPECT_EQ(&pick->item, &s.weekChal);
    EXPECT_EQ(ChallengeReached(*pick, 5, 2, 3), c.reached);
  }
  // No challenge running: no pick, whatever the flags.
  PM::Settings none;
  none.StartMissionsCoin = true;
  EXPECT_FALSE(PickChallenge(none).has_value());
}

}  // namespace
