/*
 * Opens the real challenges panel and checks how the daily, weekly and monthly sets are rolled,
 * sized, started and paid. Enabling the panel rolls over any set whose saved timer has run out, so
 * tests prepare the saved settings first and call Open() afterwards. Pressing a card then starts a
 * race, or pays the reward if the target is reached. Draws are made repeatable through a replaced
 * random function, and FreshTimers() keeps sets from rolling when a test has written its own
 * challenges.
 */
#include "map/challenges/ChallengesController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <set>

#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/StoredDateTime.h"
#include "core/settings/ChallengesConfig.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "map/challenges/ChallengesItem.h"
#include "tests/support/MapFixture.h"
#include "tests/support/SceneAsked.h"

namespace {

using testing_support::SceneAsked;

using engine::DateTime;
using RT = ChallengeRewardType;
using MT = ChallengeMissionType;
using CT = ChallengesItem::ChallengsType;
using PM = ProgressManager;

class ChallengesTest : public map_testing::MapTest {
 protected:
  ChallengesTest() {
    // Tests write straight into this shared config, so it is put back both before and after each
    // one.
    ChallengesConfig::Reset();
    clock().Set(DateTime::FromParts(2026, 12, 17, 19, 5, 9));
  }
  ~ChallengesTest() override {
    // The world goes first, so that no live panel is left when the config is replaced.
    ResetWorld();
    ChallengesConfig::Reset();
  }

  static PM::Settings& settings() { return PM::settings(); }
  static ChallengesConfig& config() { return ChallengesConfig::instance(); }

  /// The panel from the real template, enabled (which runs the roll-overs); later calls close and
  /// enable it again. Draws come from `script` first, then from `rng`.
  ChallengesController& Open() {
    // Empty on the first call and again after ResetWorld(), which is why loops that reset the
    // world get a new panel from the same function.
    if (!panel_) {
      engine::SceneObject& holder = world().CreateObject("Holder");
      // An inactive parent keeps the new panel from being enabled while it is instantiated.
      // Otherwise it would roll its sets before the random function below is in place.
      holder.SetActive(false);
      panel_ = engine::Ref<engine::SceneObject>(world().Instantiate("CanvasChallenges", {}, 0, &holder.transform()));
      EXPECT_TRUE(panel_);
      // Switched off itself before the parent goes on, so the panel still waits for the
      // SetActive(true) at the end.
      panel_->SetActive(false);
      holder.SetActive(true);
      panel_->GetComponent<ChallengesController>()->Random = [this](int count) {
        // Gives 0 to count - 1. Scripted values are passed on as they are, so a test has to keep
        // them inside the range of the draw they answer.
        if (script.empty()) return std::uniform_int_distribution<int>(0, count - 1)(rng);
        const int next = script.front();
        script.pop_front();
        return next;
      };
    }
    // Off and on again, because the roll-over happens on enabling and a panel that is already
    // active would not be enabled anew.
    panel_->SetActive(false);
    panel_->SetActive(true);
    return *panel_->GetComponent<ChallengesController>();
  }
  ChallengesItem& Card(const std::string& name) {
    return *At<ChallengesItem>("Holder/CanvasChallenges/Window/Cards/" + name);
  }
  /// All three sets rolled over just now, so an Open changes nothing.
  void FreshTimers() {
    settings().TimerDaily = settings().TimerWeek = settings().TimerMonth = StoredDateTime::Write(clock().NowLocal());
  }
  static void Press(ChallengesItem& card) { card.Go->Click(); }
  std::deque<int> script;
  std::mt19937 rng{7};

 private:
  engine::Ref<engine::SceneObject> panel_;  // empty again once the world is reset
};

TEST_F(ChallengesTest, AFreshProgressRollsEachSetOnceAndTheLongChallengesNeverShareAMission) {
  // The rules have to hold for whatever is drawn, so forty seeds are tried, each with a new world
  // and new progress.
  for (int seed = 0; seed < 40; ++seed) {
    SCOPED_TRACE(seed);
    ResetWorld();
    ProgressManager::Reset();
    log().Clear();
    rng.seed(seed);
    ChallengesController& panel = Open();
    // The clock stands still during the test, so this text equals the one written inside Open().
    const std::string now = StoredDateTime::Write(clock().NowLocal());
    EXPECT_EQ(settings().TimerDaily, now);
    EXPECT_EQ(settings().TimerWeek, now);
    EXPECT_EQ(settings().TimerMonth, now);
    EXPECT_EQ(settings().weekChal.RT, RT::Coin);
    EXPECT_EQ(settings().monthChal.RT, RT::Coin);
    EXPECT_NE(settings().weekChal.MT, MT::Coins) << "the monthly card held its content value, Coins";
    EXPECT_NE(settings().monthChal.MT, settings().weekChal.MT);
    EXPECT_EQ(panel.Week1->MT, settings().weekChal.MT);

    std::set<RT> rewards;
    std::set<MT> missions;
    for (const PM::ForChalenges& c : settings().dailyChal) rewards.insert(c.RT), missions.insert(c.MT);
    EXPECT_EQ(rewards.size(), 3u) << "coins, fuel and spins in some order";
    EXPECT_EQ(missions.size(), 3u);

    // Opening twice more at the same time must roll nothing: each log line still counts one.
    Open();
    Open();
    EXPECT_EQ(log().Count("Next DAY"), 1u);
    EXPECT_EQ(log().Count("Next week"), 1u);
    EXPECT_EQ(log().Count("Next month"), 1u);
  }
}

TEST_F(ChallengesTest, ADayRollsOverOnlyOnceMoreThanADayHasPassed) {
  FreshTimers();
  // Progress that a roll-over would wipe, which makes it the sign of whether one took place.
  settings().dailyChal[1].makeFlip = 3;
  settings().dailyChal[2].Completed = true;
  // 86,400 seconds is exactly a day and rolls nothing; one second more does. The comparison is
  // strict, unlike the daily bonus, which opens at the limit itself.
  clock().Advance(86'400);
  Open();
  EXPECT_EQ(settings().dailyChal[1].makeFlip, 3) << "exactly one day is not yet over";
  EXPECT_FALSE(log().Contains("Next DAY"));

  clock().Advance(1);
  Open();
  EXPECT_TRUE(log().Contains("Next DAY"));
  EXPECT_EQ(settings().dailyChal[1].makeFlip, 0);
  EXPECT_FALSE(settings().dailyChal[2].Completed);
  EXPECT_EQ(settings().TimerDaily, StoredDateTime::Write(clock().NowLocal()));
  EXPECT_FALSE(log().Contains("Next week")) << "the week runs on";
}

TEST_F(ChallengesTest, AnAbsentEmptyOrUnreadableTimerRollsItsSetOver) {
  // Three ways for a timer to give no time: no value, an empty text and a date that does not
  // exist.
  const std::optional<std::string> timers[] = {std::nullopt, std::string(), std::string("31.02.2026 noon")};
  for (const auto& timer : timers) {
    SCOPED_TRACE(timer.value_or("(absent)"));
    // Keeps the daily and monthly sets fresh, so that only the weekly one, whose timer is replaced
    // below, has a reason to roll.
    FreshTimers();
    log().Clear();
    settings().TimerWeek = timer;
    settings().weekChal.collectedCoins = 40;
    Open();
    EXPECT_TRUE(log().Contains("Next week"));
    EXPECT_FALSE(log().Contains("Next DAY"));
    EXPECT_EQ(settings().weekChal.collectedCoins, 0);
    EXPECT_EQ(settings().TimerWeek, StoredDateTime::Write(clock().NowLocal()));
    // Only text that is there but cannot be read is reported; an absent or empty timer rolls over
    // without that message.
    EXPECT_EQ(log().Count("does not read"), timer && !timer->empty() ? 1u : 0u);
  }
}

TEST_F(ChallengesTest, TheDrawsDealTheRewardsByTheCoinTossAndTheThirdMissionFollowsFromTheFirstTwo) {
  struct Case {
    int reward, toss, first, second;  // draws, in the order they are made
    RT rewards[3];
    MT missions[3];
  };
  // The first draw picks the first card's reward, 0 Coin, 1 Fuel, 2 Spin, and the toss orders the
  // other two. Mission draws read 0 Coins, 1 Flips, 2 Cubki, 3 Kills. The third mission takes no
  // draw: in these rows Flips and Kills lead to Coins, Coins and Flips to Kills, and Cubki and
  // Kills to Flips.
  const Case cases[] = {
      // a second mission equal to the first is drawn again
      {0, 1, 1, 1, {RT::Coin, RT::Spin, RT::Fuel}, {MT::Flips, MT::Kills, MT::Coins}},
      {1, 0, 0, 0, {RT::Fuel, RT::Coin, RT::Spin}, {MT::Coins, MT::Flips, MT::Kills}},
      {2, 1, 2, 3, {RT::Spin, RT::Coin, RT::Fuel}, {MT::Cubki, MT::Kills, MT::Flips}},
  };
  for (const Case& c : cases) {
    ProgressManager::Reset();
    FreshTimers();
    // Only the daily timer is cleared, so the weekly and monthly sets make no draws that would use
    // up the script.
    settings().TimerDaily.reset();
    script = {c.reward, c.toss, c.first, c.second};
    // The repeated draw needs one more value that differs: the first row goes on with 3, Kills,
    // and the second with 1, Flips.
    if (c.first == c.second) script.push_back(c.second == 1 ? 3 : 1);
    Open();
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(settings().dailyChal[i].RT, c.rewards[i]);
      EXPECT_EQ(settings().dailyChal[i].MT, c.missions[i]);
    }
    EXPECT_EQ(Card("Day3").MT, c.missions[2]) << "the cards show what was rolled";
  }
}

TEST_F(ChallengesTest, RewardsAndTargetsGrowWithThePacksPlaceAlongTheMap) {
  config().Coefficient = {0.5f, 2, 5};
  config().reward.Coins = 100;
  config().reward.CoinsW = 300;
  config().reward.Fuel = 2.9f;
  config().reward.Spins = 1.7f;
  config().Kilcist.CoinsColl = 200;
  config().Kilcist.KilsColl = 6;

  // 1.5 is three places past the first at 0.5 each. The coin reward is 100 + 100 * 1.5 = 250 and
  // the target 200 + 200 * 1.5 = 500.
  levels().active_pack = 3;  // place 4: L = 1.5
  ChallengesController::FORREWARDANDKOLL(CT::Day, MT::Coins, RT::Coin, 1);
  EXPECT_EQ(settings().dailyChal[1].revard, 250);
  EXPECT_EQ(settings().dailyChal[1].kilkist, 500);
  ChallengesController::FORREWARDANDKOLL(CT::Week, MT::Kills, RT::Coin, 2);
  // A weekly challenge adds its own factor of 2 to the daily sum: 300 for the base, 300 * 1.5 for
  // the place and 300 * 2 for the week. The target of 6 grows the same way to 27.
  EXPECT_EQ(settings().weekChal.revard, 300 + 450 + 600);
  EXPECT_EQ(settings().weekChal.kilkist, 9 + 6 + 12);
  // 1.7 is cut to 1. With the growth of this place it would be 4.25 and give 4.
  ChallengesController::FORREWARDANDKOLL(CT::Day, MT::Coins, RT::Spin, 0);
  EXPECT_EQ(settings().dailyChal[0].revard, 1) << "spins do not grow with the location";

  // Pack 1 is the first place and adds nothing, so the plain 2.9 is left to show the cut.
  levels().active_pack = 1;
  ChallengesController::FORREWARDANDKOLL(CT::Day, MT::Coins, RT::Fuel, 2);
  EXPECT_EQ(settings().dailyChal[2].revard, 2) << "2.9 is cut, not rounded";

  // Indexed by pack number: pack 5 lies third on the map, before packs 3 and 4. Numbers outside 1
  // to 6 count as the first place, and pack 6 shares the last one.
  const int places[] = {1, 1, 2, 4, 5, 3, 5, 1};  // packs 0 to 7
  for (int pack = 0; pack <= 7; ++pack) EXPECT_EQ(ChallengesController::LocationIndex(pack), places[pack]) << pack;
}

TEST_F(ChallengesTest, AWeeklyChallengeRaceStartsAtOnceWithoutFuelOnTheHarderLevel) {
  FreshTimers();
  levels().active_pack = 2;
  settings().weekChal.MT = MT::Coins;
  // A target above the progress makes the press start a race; a reached one would pay the reward
  // instead.
  settings().weekChal.kilkist = 100;
  GameEnergyLogic::instance().lastAddedDate();  // a first run's tank fills at its first look
  const int fuel = GameEnergyLogic::instance().Energy();
  Open();
  Press(Card("Week1"));
  EXPECT_EQ(videosAsked, 0);
  EXPECT_TRUE(settings().chalengesStart);
  EXPECT_TRUE(settings().StartWeek);
  EXPECT_FALSE(settings().StartDailt || settings().StartMonth);
  // The mission type raises exactly one of the four mission flags, here the one for coins.
  EXPECT_TRUE(settings().StartMissionsCoin);
  EXPECT_FALSE(settings().StartMissionsKils || settings().StartMissionsFlips || settings().StartMissionsCups);
  // The active level becomes 6 while the scene asked for is "2_2", so the level number and the
  // scene's number are separate things.
  EXPECT_EQ(levels().active_level, 6);
  EXPECT_EQ(levels().active_pack, 2);
  EXPECT_TRUE(SceneAsked("2_2"));
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), fuel);
}

TEST_F(ChallengesTest, ADailyRaceIsTheHarderLevelOnceLevelFiveOfTheActivePackIsOpen) {
  struct Case {
    bool pack3Level5, pack4Level5;
    int level;
  };
  // The active pack is 3, but the card's place is 4. The second case opens level 5 of pack 4 only
  // and must still give level 3, which shows that the pack's number decides and not its place.
  for (const Case& c : {Case{true, false, 7}, Case{false, true, 3}, Case{false, false, 3}}) {
    SCOPED_TRACE(c.level);
    ResetWorld();
    ProgressManager::Reset();
    FreshTimers();
    levels().active_pack = 3;
    Level(3, 5).isOpen = c.pack3Level5;
    Level(4, 5).isOpen = c.pack4Level5;
    settings().dailyChal[2].MT = MT::Kills;
    settings().dailyChal[2].kilkist = 5;
    Open();
    ChallengesItem& card = Card("Day3");
    EXPECT_EQ(card.pack, 4);
    Press(card);
    EXPECT_EQ(videosAsked, 1);
    EXPECT_TRUE(settings().StartDailt);
    // Counted from zero: card Day3 belongs to dailyChal[2].
    EXPECT_EQ(settings().forDailyStart, 2);
    EXPECT_TRUE(settings().StartMissionsKils);
    EXPECT_EQ(levels().active_level, c.level);
    EXPECT_TRUE(SceneAsked("3_3"));
    EXPECT_TRUE(log().Contains("Analytics: video | ads watched | challenges | -1"));
    // The counter runs on across the loop, and each case expects to find exactly one video.
    videosAsked = 0;
  }
}

TEST_F(ChallengesTest, ADailyVideoThatFailsStartsNothing) {
  FreshTimers();
  settings().dailyChal[0].kilkist = 5;
  // A daily race is paid for with a video, so one that is not earned must leave the start flags
  // and the scene alone.
  videoEarned = false;
  Open();
  Press(Card("Day1"));
  EXPECT_EQ(videosAsked, 1);
  EXPECT_FALSE(settings().chalengesStart);
  EXPECT_FALSE(settings().StartDailt);
  EXPECT_TRUE(testing_support::NoSceneAsked());
}

TEST_F(ChallengesTest, AReachedTargetPaysItsRewardOnceAndHoldsTheCloseButtonForThreeSeconds) {
  struct Case {
    RT reward;
    int amount;
  };
  for (const Case& c : {Case{RT::Coin, 450}, Case{RT::Fuel, 7}, Case{RT::Spin, 2}}) {
    SCOPED_TRACE(static_cast<int>(c.reward));
    ResetWorld();
    ProgressManager::Reset();
    FreshTimers();
    PM::ForChalenges& challenge = settings().dailyChal[1];
    challenge.RT = c.reward;
    challenge.MT = MT::Flips;
    // 4 of 4 is reached, so the comparison includes the target itself.
    challenge.makeFlip = 4;
    challenge.kilkist = 4;
    challenge.revard = c.amount;
    Open();
    RunFrames(2);
    const int coins = PM::game().currency, spins = PM::game().freespins;
    GameEnergyLogic::instance().lastAddedDate();  // a first run's tank fills at its first look
    const int fuel = GameEnergyLogic::instance().Energy();
    ChallengesItem& card = Card("Day2");
    EXPECT_TRUE(card.takeRevards);
    EXPECT_EQ(card.ControllerBtn->GetCurrentAnimatorStateInfo().name, "challenges_actionBtn_reward");
    EXPECT_EQ(card.RewardColl->text, std::to_string(c.amount));

    Press(card);
    EXPECT_EQ(videosAsked, 0) << "taking a reward needs no video";
    // Each of the three balances is compared with its value before the press, so a reward paid
    // into the wrong one would show as well.
    EXPECT_EQ(PM::game().currency - coins, c.reward == RT::Coin ? c.amount : 0);
    EXPECT_EQ(GameEnergyLogic::instance().Energy() - fuel, c.reward == RT::Fuel ? c.amount : 0);
    EXPECT_EQ(PM::game().freespins - spins, c.reward == RT::Spin ? c.amount : 0);
    EXPECT_TRUE(challenge.Completed);
    // Taking the reward sets all four counters to a million, whatever the mission was, and not
    // just the one that was being counted.
    for (int counter : {challenge.killEnemy, challenge.makeFlip, challenge.collectedCoins, challenge.collectedCup})
      EXPECT_EQ(counter, 1'000'000);
    EXPECT_FALSE(settings().chalengesStart);
    EXPECT_FALSE(card.Exit->interactable);
    Reload();
    EXPECT_TRUE(settings().dailyChal[1].Completed) << "saved";

    // 2.9 and then 0.2 more seconds put one check on each side of the three seconds.
    RunSeconds(2.9f);
    EXPECT_FALSE(card.Exit->interactable);
    RunSeconds(0.2f);
    EXPECT_TRUE(card.Exit->interactable);
    EXPECT_EQ(card.ControllerGlobal->GetCurrentAnimatorStateInfo().name, "Challenges_completed_effect2");

    const int paid = PM::game().currency;
    Press(card);
    EXPECT_EQ(PM::game().currency, paid) << "a completed challenge ignores its button";
    EXPECT_EQ(videosAsked, 0);
  }
}

TEST_F(ChallengesTest, ATargetOfZeroIsReachedAtOnceWithAFullBar) {
  FreshTimers();
  settings().monthChal.MT = MT::Cubki;
  // With no progress the bar's share would be 0 of 0, so a target of zero must give a full bar and
  // not go through that division.
  settings().monthChal.kilkist = 0;
  Open();
  ChallengesItem& card = Card("Month1");
  EXPECT_TRUE(card.takeRevards);
  EXPECT_FLOAT_EQ(card.Fill->fillAmount, 1);
  EXPECT_EQ(card.Opis->text, "WIN THE RACE 0 TIMES");
  EXPECT_EQ(card.ChallengsTypes->text, "MONTHLY CHALLENGE");
  EXPECT_TRUE(At("Holder/CanvasChallenges/Window/Cards/Month1/Mission/Wins")->activeSelf());
  EXPECT_FALSE(At("Holder/CanvasChallenges/Window/Cards/Month1/Mission/Coins")->activeSelf());
}

TEST_F(ChallengesTest, ExitClosesThePanelAndAPackSixCardKeepsItsPlace) {
  FreshTimers();
  levels().active_pack = 5;
  Open();
  // Pack 5 is third along the map, so the card holds 3 and not 5.
  EXPECT_EQ(Card("Week1").pack, 3);
  levels().active_pack = 6;
  Open();
  // LocationIndex(6) answers 5, so the 3 still held here shows that the card does not take over
  // the place for pack 6.
  EXPECT_EQ(Card("Week1").pack, 3) << "pack 6 leaves the card's place as it was";
  At<engine::Button>("Holder/CanvasChallenges/Window/Exit")->Click();
  EXPECT_FALSE(At("Holder/CanvasChallenges")->activeSelf());
}

}  // namespace
