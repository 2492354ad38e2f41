#include "screens/hud/InterfaceModel.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/fuel/GameEnergyLogic.h"
#include "core/settings/PriceConfig.h"
#include "garage/shopwindow/ShopWindowModel.h"
#include "garage/shopwindow/ShopWindowView.h"
#include "engine/core/Time.h"
#include "engine/store/SettingsStore.h"
#include "map/rateus/RateUs.h"
#include "screens/hud/RaceReward.h"
#include "screens/racewindows/CanvasWindows.h"
#include "tests/screens/hud/HudFixture.h"
#include "tests/support/KillRounds.h"
#include "tests/support/SceneAsked.h"

namespace {

using namespace hud_testing;

// ---------------------------------------------------------------- the reward

struct Reward {
  const char* name;
  int pack, level;
  Mission mission;
  float target;
  int coins, kills, place;
  bool alive, storedFirst, storedMission, challenge;
  // expected
  int total, firstCoins, missionCoins, bounty;
  bool first, missionWin;
};

class RewardTest : public HudTest, public testing::WithParamInterface<Reward> {};

TEST_P(RewardTest, BooksTheCoinsAndTheStanding) {
  const Reward& r = GetParam();
  Hud(r.pack, r.level, r.mission, r.target);
  auto& info = ProgressManager::levels().Pack(r.pack).Level(r.level);
  info.isFirstPlace = r.storedFirst;
  info.isMissionWin = r.storedMission;
  ProgressManager::settings().chalengesStart = r.challenge;
  race->coins = r.coins;
  race->enemiesKilled = r.kills;
  race->position = r.place;
  PlacePlayer(r.alive);
  const int before = ProgressManager::game().currency;

  model->CalculateResult();

  EXPECT_EQ(model->T_total, r.total);
  EXPECT_EQ(ProgressManager::game().currency, before + r.total);
  EXPECT_EQ(model->T_firstPlaceCoins, r.firstCoins);
  EXPECT_EQ(model->T_missionCoins, r.missionCoins);
  EXPECT_EQ(model->T_enemiesCoins, r.bounty);
  EXPECT_EQ(model->T_collCoins, r.coins);
  EXPECT_EQ(model->T_first, r.first);
  EXPECT_EQ(model->T_missionWin, r.missionWin);
  EXPECT_EQ(model->T_death, !r.alive);
}

INSTANTIATE_TEST_SUITE_P(
    Races, RewardTest,
    testing::Values(
        // pack 2 level 4, collect 30 for 150: first place 192, bounty 36, mission 150, coins 42
        Reward{"FirstWin", 2, 4, Mission::Coins, 30, 42, 3, 1, true, false, false, false, 420, 192, 150, 36, true, true},
        Reward{"Replay", 2, 4, Mission::Coins, 30, 42, 3, 1, true, true, true, false, 78, 0, 0, 36, true, true},
        Reward{"TournamentBounty", 5, 3, Mission::Coins, 500, 0, 4, 2, true, false, false, false, 36, 0, 0, 36, false,
               false},
        Reward{"BossBounty", 1, 9, Mission::Coins, 500, 0, 1, 2, true, false, false, false, 120, 0, 0, 120, false, false},
        Reward{"ArenaBounty", 4, 11, Mission::Coins, 500, 0, 2, 2, true, false, false, false, 144, 0, 0, 144, false,
               false},
        Reward{"DeadCar", 2, 4, Mission::Coins, 30, 42, 3, 1, false, false, false, false, 78, 0, 0, 36, false, false},
        // a level won before counts as won with a dead car too (the result window shows a defeat)
        Reward{"DeadCarOnAWonLevel", 2, 4, Mission::Coins, 30, 42, 3, 1, false, true, false, false, 78, 0, 0, 36, true,
               false},
        Reward{"Challenge", 5, 3, Mission::Coins, 5, 20, 11, 1, true, false, false, true, 53, 0, 0, 33, true, true}),
    [](const testing::TestParamInfo<Reward>& info) { return std::string(info.param.name); });

TEST_F(HudTest, AWonLevelOpensTheNextAndALostOneCountsTheLossesByLevel) {
  Hud(2, 4, Mission::Coins, 30);
  PlacePlayer();
  race->coins = 42;
  model->CalculateResult();
  EXPECT_TRUE(ProgressManager::levels().Pack(2).Level(4).isComplete);
  EXPECT_TRUE(ProgressManager::levels().Pack(2).Level(5).isOpen);

  for (auto [level, boss] : {std::pair{9, true}, {8, false}}) {
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    ProgressManager::game().loseBoss = false;
    ProgressManager::game().losePodryad = 0;
    Hud(1, level, Mission::Coins, 500);
    race->position = 3;
    model->CalculateResult();
    EXPECT_EQ(ProgressManager::game().loseBoss, boss) << level;
    EXPECT_EQ(ProgressManager::game().losePodryad, boss ? 0 : 1) << level;
  }
}

TEST_F(HudTest, TheFirstWinOfLevelFiveRaisesTheRateUsFlagOnce) {
  RateUs::previousSuccessLevelAndFirstWin = false;
  Hud(1, 5, Mission::Coins, 10);
  PlacePlayer();
  race->coins = 12;
  model->CalculateResult();
  EXPECT_TRUE(RateUs::previousSuccessLevelAndFirstWin);
  RateUs::previousSuccessLevelAndFirstWin = false;
  model->CalculateResult();
  EXPECT_FALSE(RateUs::previousSuccessLevelAndFirstWin) << "won before";
}

// A game killed on the result window keeps the booked coins: the booking saves them at once.
TEST_F(HudTest, TheBookedResultIsInTheStoreAtOnce) {
  Hud(2, 4, Mission::Coins, 30);
  PlacePlayer();
  race->coins = 42;
  race->enemiesKilled = 3;
  const int before = ProgressManager::game().currency;
  model->CalculateResult();
  EXPECT_TRUE(log().Contains("Race: result booked, won, 420 coins"));
  ProgressBase<ProgressManager>::ResetInstance();  // what a fresh start reads
  EXPECT_EQ(ProgressManager::game().currency, before + 420);
}

// The reward alone, from a tally and a stored entry: each mission's count against its target.
TEST(RaceRewardTest, EachMissionIsJudgedByItsOwnCount) {
  struct Case {
    Mission mission;
    float target;
    int coins, kills, flips, rammed, obstacles, position;
    float elapsed;
    bool achieved;
  };
  const Case cases[] = {
      {Mission::Coins, 30, 30, 0, 0, 0, 0, 2, 0, true},       {Mission::Coins, 30, 29, 0, 0, 0, 0, 2, 0, false},
      {Mission::Kills, 3, 0, 3, 0, 0, 0, 2, 0, true},         {Mission::KillBoss, 1, 0, 0, 0, 0, 0, 2, 0, false},
      {Mission::Flips, 2, 0, 0, 2, 0, 0, 2, 0, true},         {Mission::Ram, 2, 0, 0, 0, 1, 0, 2, 0, false},
      {Mission::Obstacles, 4, 0, 0, 0, 0, 4, 2, 0, true},     {Mission::Place, 2, 0, 0, 0, 0, 0, 2, 0, true},
      {Mission::Place, 1, 0, 0, 0, 0, 0, 2, 0, false},        {Mission::Time, 0, 0, 0, 0, 0, 0, 2, 60, true},
      {Mission::Time, 0, 0, 0, 0, 0, 0, 2, 60.5f, false},     {Mission::Demolisher, 0, 0, 0, 0, 0, 0, 2, 0, false},
  };
  for (const Case& c : cases) {
    RaceReward::Tally t;
    t.pack = 3;
    t.level = 2;
    t.entry.mission = c.mission;
    t.entry.target = c.target;
    t.entry.reward = 200;
    t.coins = c.coins;
    t.kills = c.kills;
    t.flips = c.flips;
    t.rammed = c.rammed;
    t.obstacles = c.obstacles;
    t.position = c.position;
    t.timeElapsed = c.elapsed;
    t.totalTime = 60;
    const RaceReward r = RaceReward::Calculate(t, {});
    SCOPED_TRACE(std::string(engine::EnumName(c.mission).value_or("?")) + " " + std::to_string(c.target));
    EXPECT_EQ(r.missionWin, c.achieved);
    EXPECT_EQ(r.missionCoins, c.achieved ? 200 : 0);
    EXPECT_EQ(r.total, r.missionCoins + r.bounty + c.coins);
    ProgressManager::LevelInfo paid;
    paid.isMissionWin = true;
    EXPECT_EQ(RaceReward::Calculate(t, paid).missionCoins, 0) << "a mission pays once";
  }
}

// A process booking one race after another (pack 2, levels 1 to 8, each a first win) is killed at
// random moments: the saves it leaves hold each level's flags, the next level and its coins
// together, or none of them.
TEST_F(HudTest, AKilledBookingKeepsTheWholeResultOrNoneOfIt) {
  constexpr int kKills = testing_support::kKillRounds;
  Hud(2, 1, Mission::Coins, 30);
  PlacePlayer();
  const auto path = dataDir() / "booking" / "settings.db";
  auto reward = [](int level) { return 60 * 2 + 9 * level * 2 + 150 + 42; };  // first place, mission, coins
  auto open = [&] {
    engine::SettingsStore::Install(engine::SettingsStore::Open(path));
    ProgressBase<ProgressManager>::ResetInstance();
  };
  open();
  const int start = ProgressManager::game().currency;  // what a first run starts with
  int partial = 0;  // rounds killed after some bookings and before the last
  const testing_support::KillTally tally = testing_support::KillRounds(
      kKills, 20261219, 7, 3000, [&] {
        engine::SettingsStore::Install(nullptr);
        std::filesystem::remove_all(path.parent_path());
      },
      [&](const std::function<void()>& report) {
        open();
        for (int level = 1; level <= 8; ++level) {
          ProgressManager::levels().active_pack = 2;
          ProgressManager::levels().active_level = static_cast<uint8_t>(level);
          race->coins = 42;
          race->position = 1;
          model->CalculateResult();
          report();
        }
      },
      [&] {
        open();
        int won = 0;
        while (won < 8 && ProgressManager::levels().Pack(2).Level(won + 1).isComplete) ++won;
        int expected = start;
        for (int level = 1; level <= won; ++level) expected += reward(level);
        bool whole = ProgressManager::game().currency == expected;
        for (int level = won + 1; level <= 8; ++level) whole = whole && !ProgressManager::levels().Pack(2).Level(level).isComplete;
        whole = whole && (won == 0 || ProgressManager::levels().Pack(2).Level(won + 1).isOpen);
        if (won > 0 && won < 8) ++partial;
        EXPECT_TRUE(whole) << won << " levels won, " << ProgressManager::game().currency << " coins, " << expected
                           << " expected";
        return whole;
      });
  engine::SettingsStore::Install(nullptr);
  ProgressBase<ProgressManager>::ResetInstance();
  EXPECT_EQ(tally.rounds, kKills);
  EXPECT_EQ(tally.torn, 0) << "of " << tally.rounds << " kills";
  EXPECT_GT(partial, 0) << "some kills fall between the bookings";
}

// A challenge race's end, as the race reaches it (the state turns to the result, whose change
// saves, then the result is booked): the challenge's count reaches the disk only with the coins.
TEST_F(HudTest, TheRaceEndCommitsTheChallengesCountOnlyWithTheResult) {
  const auto path = dataDir() / "race-end" / "settings.db";
  engine::SettingsStore::Install(engine::SettingsStore::Open(path));
  ProgressBase<ProgressManager>::ResetInstance();
  Hud(2, 4, Mission::Coins, 30);
  PlacePlayer();
  ProgressManager::Settings& settings = ProgressManager::settings();
  settings.chalengesStart = true;
  settings.StartDailt = true;
  settings.forDailyStart = 0;
  settings.StartMissionsKils = true;
  if (settings.dailyChal.empty()) settings.dailyChal.resize(3);
  ProgressManager::SaveAll();
  race->enemiesKilled = 2;
  race->coins = 42;
  auto committed = [&] { return engine::SettingsStore::Open(path)->GetString("ProgressManager+Settings+p_settings"); };
  const std::string before = committed();
  std::string atBooking;
  race->interfaceRequests.CalculateResult = [&] {
    atBooking = committed();
    model->CalculateResult();
  };
  race->OnFinish();
  EXPECT_TRUE(log().Contains("Race: result booked"));
  EXPECT_EQ(atBooking, before) << "nothing of the race on disk before its booking";
  EXPECT_NE(committed(), before) << "the count is booked";
  engine::SettingsStore::Install(nullptr);
  ProgressBase<ProgressManager>::ResetInstance();
}


// A reward, or the result bonus, on a purse near the top fills it and never wraps it round; the
// booked total stops at the top too when the level's reward is as large as a table can make it.
TEST_F(HudTest, ARewardOnAFullPurseFillsItAndNeverWraps) {
  PriceConfig::instance().timers.resultBonusPercents = 100;
  for (auto [start, reward] : {std::pair{2147483600, 150.0f}, {INT_MAX, 150.0f}, {0, 2147483520.0f}}) {
    SCOPED_TRACE(start);
    ResetWorld();
    engine::SettingsStore::Install(nullptr);  // the level not won before
    ProgressBase<ProgressManager>::ResetInstance();
    world().DontDestroyOnLoad(MakeAds());
    ProgressManager::game().currency = start;
    ProgressManager::game().statistics.coinsEarned = INT_MAX - 1;
    Hud(2, 4, Mission::Coins, 30, [&](RaceManager& r) { r.levelData.reward = reward; });
    PlacePlayer();
    race->coins = 42;
    model->CalculateResult();
    EXPECT_GT(model->T_total, 0);
    EXPECT_EQ(ProgressManager::game().currency, INT_MAX);
    EXPECT_EQ(ProgressManager::game().statistics.coinsEarned, INT_MAX);
    model->pVideoAd = InterfaceModel::VideoAdType::Percents;
    model->Vesk_OnFernlyClosed(true);
    EXPECT_EQ(ProgressManager::game().currency, INT_MAX) << "the bonus";
  }
}

// ---------------------------------------------------------------- the result bonus

TEST_F(HudTest, TheBonusPaysItsShareOnceAndSavesIt) {
  PriceConfig::instance().timers.resultBonusPercents = 25;
  for (auto [total, bonus] : {std::pair{420, 105}, {7, 1}}) {
    SCOPED_TRACE(total);
    ResetWorld();
    ProgressBase<ProgressManager>::ResetInstance();
    world().DontDestroyOnLoad(MakeAds());
    Hud();
    model->T_total = total;
    const int before = ProgressManager::game().currency;
    model->pVideoAd = InterfaceModel::VideoAdType::Percents;
    model->Vesk_OnFernlyClosed(false);
    EXPECT_EQ(ProgressManager::game().currency, before) << "not earned";
    EXPECT_EQ(model->pVideoAd, InterfaceModel::VideoAdType::Percents);
    model->Vesk_OnFernlyClosed(true);
    EXPECT_EQ(ProgressManager::game().currency, before + bonus);
    EXPECT_TRUE(ProgressManager::game().useBoosterVideo);
    // A second answer (or a second request) pays nothing more.
    model->pVideoAd = InterfaceModel::VideoAdType::Percents;
    model->Vesk_OnFernlyClosed(true);
    bool answered = false;
    model->ShowVideoForCoins([&](bool paid) { answered = paid; });
    EXPECT_TRUE(answered) << "paid before";
    EXPECT_EQ(ProgressManager::game().currency, before + bonus);
    ProgressBase<ProgressManager>::ResetInstance();
    EXPECT_EQ(ProgressManager::game().currency, before + bonus) << "saved with the payment";
  }
}

// The bonus's coins and the result window's cool-down stamp reach the disk in one commit: the file
// read back holds both, so a kill after the payment can neither keep the coins without the stamp
// nor offer the bonus again within the cool-down.
TEST_F(HudTest, TheBonusAndItsCoolDownStampReachTheDiskTogether) {
  const auto path = dataDir() / "bonus" / "settings.db";
  engine::SettingsStore::Install(engine::SettingsStore::Open(path));
  ProgressBase<ProgressManager>::ResetInstance();
  PriceConfig::instance().timers.resultBonusPercents = 25;
  Hud();
  model->T_total = 400;
  const int before = ProgressManager::game().currency;
  model->pVideoAd = InterfaceModel::VideoAdType::Percents;
  model->Vesk_OnFernlyClosed(true);
  ASSERT_EQ(ProgressManager::game().currency, before + 100);
  std::shared_ptr<engine::SettingsStore> disk = engine::SettingsStore::Open(path);
  EXPECT_TRUE(disk->HasKey(CanvasWindows::kResultLastVideoAd)) << "the stamp with the coins";
  engine::SettingsStore::Install(disk);
  ProgressBase<ProgressManager>::ResetInstance();
  EXPECT_EQ(ProgressManager::game().currency, before + 100) << "the coins with the stamp";
  engine::SettingsStore::Install(nullptr);
  ProgressBase<ProgressManager>::ResetInstance();
}

// ---------------------------------------------------------------- the flow

TEST_F(HudTest, TheSharedButtonsActByTheGameState) {
  struct Case {
    GS state;
    bool left;
    const char* expect;  // "levels", "start", "resume", "restart" or "nothing"
  };
  const Case cases[] = {{GS::ToDoList, true, "levels"}, {GS::ToDoList, false, "start"},
                        {GS::Pause, true, "levels"},    {GS::Pause, false, "resume"},
                        {GS::Finish, true, "restart"},  {GS::Finish, false, "levels"},
                        {GS::Race, true, "nothing"},    {GS::Race, false, "nothing"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(engine::EnumName(c.state).value_or("?")) + (c.left ? " left" : " right"));
    ResetWorld();
    world().DontDestroyOnLoad(MakeAds());
    Hud();
    if (c.state == GS::Pause) Manager().OnStateChange(GS::Race);
    Manager().OnStateChange(c.state);
    GameEnergyLogic& fuel = GameEnergyLogic::instance();
    RunFrames(1);  // the fuel logic's first frame fills a first run's barrel
    const int energy = fuel.Energy();
    ASSERT_GE(energy, fuel.GetEachStart());
    const GS before = Manager().currentState;
    log().Clear();
    if (c.left) model->OnClickButtonCommonLeft();
    else model->OnClickButtonCommonRight();
    RunFrames(1);
    const std::string what = c.expect;
    EXPECT_EQ(static_cast<bool>(testing_support::SceneAsked("Levels")), what == "levels");
    EXPECT_EQ(Manager().currentState == GS::StartCounting, what == "start");
    if (what == "resume") {
      EXPECT_EQ(Manager().currentState, GS::Race);
    }
    // Only a restart charges fuel; the race scene is not there in this world, so the restart
    // cannot start and gives its fee back.
    EXPECT_EQ(log().Contains("Fuel: the race did not start; its " + std::to_string(fuel.GetEachStart()) +
                             " fuel is given back"),
              what == "restart");
    EXPECT_EQ(fuel.Energy(), energy);
    if (what == "nothing") {
      EXPECT_EQ(Manager().currentState, before);
    }
  }
}

// A failed restart video in the tournament lets time run for the no-video popup; behind the pause
// window the race must stay stopped.
TEST_F(HudTest, AFailedTournamentRestartVideoLeavesThePausedRaceStopped) {
  Hud(5, 3);
  Manager().OnStateChange(GS::Race);
  model->OnButtonPauseClick();
  ASSERT_EQ(engine::Time::timeScale(), 0);
  activity_->SetRewardReady(false);
  GameEnergyLogic::instance();
  RunFrames(1);
  const int fuel = GameEnergyLogic::instance().Energy();
  model->OnButtonRestartClick();
  RunFrames(3);
  EXPECT_EQ(Manager().currentState, GS::Pause);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), fuel) << "the tournament never charges fuel";
}

// A restart without the race's fuel opens the coins-and-fuel window on its fuel tab and charges
// nothing; the window's scene is loaded and its controller made only the first time, then kept
// for the later restarts of the scene.
TEST_F(HudTest, ARestartWithoutFuelOpensTheFuelTabOverOneKeptController) {
  Hud();
  Manager().OnStateChange(GS::Finish);
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  RunFrames(1);  // a first run fills the tank
  fuel.SetEnergy(fuel.GetEachStart() - 1);
  EXPECT_EQ(model->_shopWindowModel, nullptr);
  model->OnButtonRestartClick();
  RunFrames(3);
  ASSERT_NE(model->_shopWindowModel, nullptr);
  std::vector<ShopWindowView*> views = world().FindObjectsOfType<ShopWindowView>(true);
  ASSERT_EQ(views.size(), 1u);
  ShopWindowView& window = *views[0];
  EXPECT_TRUE(window.MainPanel()->activeSelf());
  EXPECT_FALSE(window.isCoins);
  EXPECT_EQ(fuel.Energy(), fuel.GetEachStart() - 1);
  EXPECT_TRUE(testing_support::NoSceneAsked()) << "no restart";

  const ShopWindowModel* made = model->_shopWindowModel.get();
  window.HideMainPanel();
  model->OnButtonRestartClick();
  EXPECT_TRUE(window.MainPanel()->activeSelf()) << "at once, over the kept controller";
  RunFrames(3);
  EXPECT_EQ(model->_shopWindowModel.get(), made);
  EXPECT_EQ(world().FindObjectsOfType<ShopWindowView>(true).size(), 1u);
}

TEST_F(HudTest, PauseAndResumeLogAndSwapThePanelForThePauseWindow) {
  InterfaceView& v = Hud();
  model->OnButtonStartClick();
  RunSeconds(4);
  ASSERT_EQ(Manager().currentState, GS::Race);
  model->OnButtonPauseClick();
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_FALSE(Shown(v.InterfacePanel));
  EXPECT_TRUE(log().Contains("Race: paused"));
  model->OnButtonResumeClick();
  EXPECT_EQ(Manager().currentState, GS::Race);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(Shown(v.InterfacePanel));
  EXPECT_TRUE(log().Contains("Race: resumed"));
}

}  // namespace
