// The race controller without its set-up: the ranking by x with its place, finish and loss, the
// counts and events of pick-ups, kills and flips, and the two ends of a race with the revive.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "race/RaceManager.h"
#include "tests/support/CarFixture.h"
#include "tests/support/BareRace.h"

namespace {

using testing_support::BareRace;

// Builds a race by hand, with bare transforms standing on the x axis in place of cars, and checks
// how the race controller ranks, counts and ends it. Race() makes the controller, hands it the
// player, the finish marker at 100 and the opponents, then starts it. A test moves a transform or
// calls the controller as the game would, and either ranks at once with checkPosition or runs
// frames. What follows is read from the controller, the recorded events and the saved progress.
class RaceManagerTest : public testing_support::CarTest {
 protected:
  engine::Transform& At(const char* name, float x) { return testing_support::StandingAt(world(), name, x); }

  /// A race of `opponents` at these x, the finish at 100 and the player at `player`.
  RaceManager& Race(std::vector<float> opponents, float player) {
    race = BareRace(world());
    std::vector<engine::Transform*> cars;
    for (size_t i = 0; i < opponents.size(); ++i) cars.push_back(&At(("Opponent" + std::to_string(i)).c_str(), opponents[i]));
    finish = &At("Finish", 100);
    player_ = &At("Player", player);
    race->Init(player_, finish, cars);
    // The place starts as the last one, 3 with two opponents, so a player who really is last sees
    // no change at the first pass.
    race->position = race->totalCars;
    // Both listeners write into one list, so a test can check the order between the two events as
    // well as their number.
    race->OnMissionProgressUpdate.Add([this] { events.push_back("mission"); });
    race->OnPositionProgressUpdate.Add([this] { events.push_back("place"); });
    race->StartRace();
    return *race;
  }

  void Move(engine::Transform& t, float x) { t.SetPosition({x, 0, 0}); }

  // Set by Race() and null before it; a world reset makes it stale, so Race() has to be called
  // again after one.
  RaceManager* race = nullptr;
  engine::Transform* finish = nullptr;
  engine::Transform* player_ = nullptr;
  std::vector<std::string> events;
};

TEST_F(RaceManagerTest, RanksByXAndRaisesAPlaceChangeOnceInOrder) {
  RaceManager& r = Race({50, 60}, 10);
  EXPECT_EQ(r.totalCars, 3);
  r.checkPosition(false);
  EXPECT_EQ(r.position, 3);
  // The finish marker is ranked among the cars, highest x first. While it leads, it takes index 0
  // and the player's index equals the place: 100, 60, 50, 10 puts the player at 3.
  EXPECT_EQ(r.carTransforms.front().get(), finish);
  events.clear();
  r.checkPosition(false);
  EXPECT_TRUE(events.empty()) << "no change, no event";
  // The order becomes 100, 60, 55, 50, so the player moves from index 3 to 2.
  Move(*player_, 55);
  r.checkPosition(false);
  EXPECT_EQ(r.position, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"mission", "place"}));
  // An opponent that dies leaves the ranking: one place better at the next pass.
  r.OnAIDie(&world().Find("Opponent1")->transform());
  r.checkPosition(false);
  EXPECT_EQ(r.position, 1);
}

TEST_F(RaceManagerTest, AnOpponentPastTheFinishStillCountsAheadAndThePlayerFinishesAnyway) {
  // One opponent is already beyond the marker: 120, 100, 60, 20 gives the player index 2, which is
  // still the right place, as one car is ahead.
  RaceManager& r = Race({120, 20}, 60);
  r.checkPosition(false);
  EXPECT_EQ(r.position, 2);
  // Now the order is 120, 110, 100, 20. The player's index drops to 1 because the marker is
  // behind, yet one opponent is still ahead, so the place must stay 2.
  Move(*player_, 110);
  r.checkPosition(false);
  EXPECT_TRUE(r.isFinished);
  EXPECT_FALSE(r.isStarted);
  EXPECT_EQ(r.position, 2) << "the finishing place is kept";
  EXPECT_EQ(GameManager::instance().currentState, GameManager::gameState::Finish);
}

// The player at index 2 crosses the marker in the very frame an opponent overtakes: the index is
// unchanged, and the finish must still be seen.
TEST_F(RaceManagerTest, TheFinishInTheFrameOfAnOvertakeIsSeen) {
  RaceManager& r = Race({99}, 90);
  r.checkPosition(false);
  ASSERT_EQ(r.position, 2);
  Move(*player_, 101);
  // Both cars cross between two passes: the order by x goes from 100, 99, 90 to 102, 101, 100, and
  // the marker from first to last.
  Move(world().Find("Opponent0")->transform(), 102);
  r.checkPosition(false);
  EXPECT_TRUE(r.isFinished);
}

TEST_F(RaceManagerTest, RunsOnlyWhileStartedAndLosesWhenThePlayerCarIsGone) {
  RaceManager& r = Race({}, 10);
  // No explicit ranking here: the frames themselves rank the cars and add up the time, 30 frames
  // making half a second.
  RunFrames(30);
  EXPECT_NEAR(r.timeElapsed, 0.5f, 1e-3);
  EXPECT_EQ(r.position, 1);
  world().Destroy(player_->object());
  RunFrames(2);
  // Place 0 stands for a player no longer in the ranking; the race stops with it, and so does its
  // clock.
  EXPECT_EQ(r.position, 0);
  EXPECT_FALSE(r.isStarted);
  float stopped = r.timeElapsed;
  RunFrames(5);
  EXPECT_EQ(r.timeElapsed, stopped);
}

TEST_F(RaceManagerTest, CoinsKillsAndFlipsCountAndRaiseTheirEvents) {
  RaceManager& r = Race({}, 10);
  std::vector<int> coinLabels;
  std::vector<std::string> messages;
  int shakes = 0;
  r.UpdateCoinLAbelEvent.Add([&](int c) { coinLabels.push_back(c); });
  r.OnShowBonusMessage.Add([&](std::string m, InterfaceView::AnimStyle) { messages.push_back(m); });
  r.onEnemyKilledEvent.Add([&] { ++shakes; });
  // Drops whatever the start of the race raised, so that the count at the end covers the calls
  // below.
  events.clear();

  // The amount is a float but coins are whole: 2.7 counts as 2.
  r.AddBoost(Boosts::enBoost::Coin, 2.7f, nullptr);
  EXPECT_EQ(r.coins, 2);
  EXPECT_EQ(coinLabels, std::vector<int>{2});
  ProgressManager::settings().chalengesStart = true;
  r.AddBoost(Boosts::enBoost::Coin, 3, nullptr);
  EXPECT_EQ(r.coins, 5);
  EXPECT_EQ(coinLabels.size(), 1u) << "a challenge race shows no coins";
  ProgressManager::settings().chalengesStart = false;

  // Totals in the saves are compared with their value before, since they run on across races.
  int kills = ProgressManager::game().statistics.totalKills;
  r.OnEnemyKill();
  ProgressManager::levels().active_pack = 6;
  r.OnBossKilled();
  EXPECT_EQ(r.enemiesKilled, 2);
  EXPECT_EQ(shakes, 1) << "a boss kill shakes nothing";
  // Two kills count in this race, but the saved total grows by one: the boss is left out of it.
  EXPECT_EQ(ProgressManager::game().statistics.totalKills, kills + 1);

  int flips = ProgressManager::game().statistics.flipsDone;
  // The sign is the direction of the flip, not an amount: -1 and 1 add up to two flips, not zero.
  r.OnFlipAdd(-1);
  r.OnFlipAdd(1);
  EXPECT_EQ(r.flipsCount, 2);
  EXPECT_EQ(ProgressManager::game().statistics.flipsDone, flips + 2);
  EXPECT_EQ(messages, (std::vector<std::string>{"Kill", " Boss killed", "Flip", "Flip"}));
  EXPECT_EQ(events.size(), 5u) << "coins, kill, boss, two flips";

  r.OnTimeAdd(5);
  EXPECT_EQ(r.totalTime, 5);
}

TEST_F(RaceManagerTest, ATutorialStepStopsTimeOnlyWithTheOverlayListening) {
  RaceManager& r = Race({}, 10);
  // With no listener yet the time scale stays 1; the same call after one is added stops time.
  r.ShowTutorial(TutorialInterface::TutorialType::nitro);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  std::vector<TutorialInterface::TutorialType> shown;
  r.onShowTutorial.Add([&](TutorialInterface::TutorialType t) { shown.push_back(t); });
  r.ShowTutorial(TutorialInterface::TutorialType::rocket);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(shown, std::vector<TutorialInterface::TutorialType>{TutorialInterface::TutorialType::rocket});
}

TEST_F(RaceManagerTest, TheResultOpensTwoSecondsAfterTheEndAndTimeStopsASecondLater) {
  RaceManager& r = Race({}, 10);
  int booked = 0, shown = 0;
  r.interfaceRequests.CalculateResult = [&] { ++booked; };
  r.onShowResult.Add([&] { ++shown; });
  Move(*player_, 101);
  RunFrames(1);
  EXPECT_EQ(booked, 1);
  EXPECT_EQ(ProgressManager::game().losePodryad, 0);
  // The steps add up from the finish: nothing at 1.9 seconds, the result at 2.1 with time still
  // running, and time stopped by 3.2.
  RunSeconds(1.9f);
  EXPECT_EQ(shown, 0);
  RunSeconds(0.2f);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  RunSeconds(1.1f);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(booked, 1) << "the finish runs once";
}

TEST_F(RaceManagerTest, AFirstDeathOffersTheReviveAndTheNextEndsTheRace) {
  RaceManager& r = Race({50}, 10);
  // Race() leaves the car unset; it is given here so that the death has an object to switch off.
  r.car = &player_->object();
  int offers = 0;
  r.interfaceRequests.StartReviveWindow = [&] { ++offers; };
  r.OnDie();
  EXPECT_EQ(offers, 1);
  EXPECT_FALSE(player_->object().activeSelf());
  // This overload returns the index of the given transform, or -1 once it has left the ranking.
  // While the revive is on offer the car must stay ranked, or the race would count as lost.
  EXPECT_GE(r.checkPosition(player_, false), 0) << "the dead car keeps its place";
  EXPECT_TRUE(r.isStarted);
  r.TakeRevive = true;  // as the window does on every way out
  r.OnDie();
  EXPECT_EQ(offers, 1);
  EXPECT_EQ(r.checkPosition(player_, false), -1);
  RunFrames(1);
  EXPECT_FALSE(r.isStarted);
  EXPECT_FALSE(r.isFinished);
  // A lost race reaches the same game state as a finished one; isFinished is what tells them
  // apart.
  EXPECT_EQ(GameManager::instance().currentState, GameManager::gameState::Finish);
}

TEST_F(RaceManagerTest, WithoutAReviveWindowTheFirstDeathEndsTheRace) {
  RaceManager& r = Race({}, 10);
  r.OnDie();
  // With nobody to offer the revive, the death marks it as used itself, so the race cannot wait
  // for an answer.
  EXPECT_TRUE(r.TakeRevive);
  RunFrames(1);
  EXPECT_FALSE(r.isStarted);
}

// Only the first set mission flag counts; a cup only for a finish, and after a death the cups
// flag is passed over, so that flips set beside it still count.
TEST_F(RaceManagerTest, TheRunningChallengeCountsTheFirstSetMissionFlag) {
  struct Case {
    bool coin, cups, flips, kills, finish;
    int coins, cup, flip, kill;
  };
  // The flags are tried in the order coins, cups, flips, kills, against 7 coins, 3 flips and 2
  // kills. The second and third cases differ in the ending alone: a finish books one cup and no
  // flips, a death books the 3 flips instead.
  for (Case c : {Case{true, true, true, true, true, 7, 0, 0, 0}, Case{false, true, true, false, true, 0, 1, 0, 0},
                 Case{false, true, true, false, false, 0, 0, 3, 0}, Case{false, false, true, true, false, 0, 0, 3, 0},
                 Case{false, false, false, true, true, 0, 0, 0, 2}}) {
    // A new world and reloaded saves for each case, so that no flag or count carries over from the
    // case before.
    ResetWorld();
    Reload();
    auto& s = ProgressManager::settings();
    s.chalengesStart = true;
    s.StartDailt = true;
    s.forDailyStart = 1;
    s.StartMissionsCoin = c.coin;
    s.StartMissionsCups = c.cups;
    s.StartMissionsFlips = c.flips;
    s.StartMissionsKils = c.kills;
    // A copy, not a reference: the race changes these entries in place, and the differences below
    // need the old values.
    const auto before = ProgressManager::settings().dailyChal;
    RaceManager& r = Race({}, 10);
    r.coins = 7;
    r.flipsCount = 3;
    r.enemiesKilled = 2;
    if (c.finish) {
      Move(*player_, 101);
      RunFrames(1);
    } else {
      // With the revive already used, this death is final and books the challenge at once; no
      // frame is run before the counts are read.
      r.TakeRevive = true;
      r.OnDie();
    }
    const auto& d = ProgressManager::settings().dailyChal[1];
    EXPECT_EQ(d.collectedCoins - before[1].collectedCoins, c.coins);
    EXPECT_EQ(d.collectedCup - before[1].collectedCup, c.cup);
    EXPECT_EQ(d.makeFlip - before[1].makeFlip, c.flip);
    EXPECT_EQ(d.killEnemy - before[1].killEnemy, c.kill);
    // Entry 0 must stay as it was, since forDailyStart chose entry 1.
    EXPECT_EQ(ProgressManager::settings().dailyChal[0].collectedCoins, before[0].collectedCoins);
  }
}

}  // namespace
