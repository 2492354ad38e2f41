/*
 * Connects a running race with its display and with the saved progress. OnStart subscribes to the
 * race's events, which from then on redraw the labels through the view, open the task list and the
 * result window, and ask for the result. The two common buttons act by the game manager's current
 * state, so the same pair starts, resumes, restarts or leaves. CalculateResult has to run before
 * ShowResultView and the video bonus, since they read the T_ fields it fills. In a challenge the
 * position and mission labels are left alone and OnFrame writes the challenge count instead.
 */
#include "screens/hud/InterfaceModel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Saturating.h"
#include "core/SingleInstance.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/LevelBooster.h"
#include "core/progress/RunningChallenge.h"
#include "core/progress/Tournament.h"
#include "core/settings/PriceConfig.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "screens/windows/ShopWindowOpener.h"
#include "map/rateus/RateUs.h"
#include "race/RaceManager.h"
#include "cars/player/Car2DController.h"
#include "screens/hud/InterfaceView.h"
#include "screens/hud/RaceReward.h"
#include "screens/hud/ReviveControllerForUI.h"
#include "screens/windows/NoVideoAvailable.h"
#include "engine/store/SettingsStore.h"
#include "services/ads/AdsController.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/gameservices/GameCenterWrapper.h"

ENGINE_REGISTER_COMPONENT(InterfaceModel);

namespace {

using GS = GameManager::gameState;
using Mission = SerializableClasses::LevelData::Mission;

// OnEnable puts the component here and OnDestroy takes it out; instance() asks only while a world
// exists, so its callers have to expect null.
constinit SceneInstance<InterfaceModel> theModel;

GameManager& Manager() { return GameManager::instance(); }

/// A count against a float target: the count, "/", the target cut to a whole number.
std::string CountOf(int count, float target) {
  // The cast drops the fraction: 3 against 10.0 gives "3/10", 3 against 7.9 gives "3/7".
  return std::to_string(count) + "/" + std::to_string(static_cast<int>(target));
}

}  // namespace

InterfaceModel::InterfaceModel() = default;
InterfaceModel::~InterfaceModel() = default;

InterfaceModel* InterfaceModel::instance() { return engine::World::CurrentOrNull() ? theModel.Find() : nullptr; }

void InterfaceModel::OnEnable() { theModel.Take(*this); }

void InterfaceModel::OnDestroy() { theModel.Release(*this); }

RaceManager* InterfaceModel::raceManager() {
  if (!_raceManager) _raceManager = RaceManager::instance();
  return _raceManager.get();
}

// ---------------------------------------------------------------- start

void InterfaceModel::OnStart() {
  RaceManager* race = raceManager();
  if (race) {
    race->onShowToDoList.Add([this] { ShowToDoList(); });
    race->onShowResult.Add([this] { ShowResultView(); });
    race->OnMissionProgressUpdate.Add([this] { SetMissionProgressBar(); });
    race->OnPositionProgressUpdate.Add([this] { SetPositionProgressBar(); });
    race->UpdateCoinLAbelEvent.Add([this](int coins) {
      if (view) view->SetCoin(coins);
    });
    race->OnShowBonusMessage.Add([this](std::string text, InterfaceView::AnimStyle style) {
      if (view) view->SetBonusMessage(text, style);
    });
    race->interfaceRequests.StartReviveWindow = [this] {
      if (view && view->ReviveForUi) view->ReviveForUi->StartWindow();
      else if (RaceManager* r = raceManager()) {
        // With no revive window to ask the player, the request is answered here: TakeRevive is set
        // before OnDie, so that OnDie already finds it set.
        r->TakeRevive = true;
        r->OnDie();
      }
    };
    race->interfaceRequests.CalculateResult = [this] { CalculateResult(); };
  }
  auto& levels = ProgressManager::levels();
  Mission mission = race ? race->levelData.mission : Mission::Coins;
  if (view) view->InitWindows(levels.active_pack, static_cast<int>(mission));
  ShowToDoList();

  auto& settings = ProgressManager::settings();
  if (settings.chalengesStart) {
    if (view) {
      auto& icons = view->MissionProgressIcon;
      for (auto* icon : {&icons.Coins, &icons.Flips, &icons.Obstacles, &icons.Kills, &icons.Place, &icons.Ram,
                         &icons.WinRaces, &icons.Time})
        if (*icon) (*icon)->SetActive(false);
      if (const std::optional<ChallengeCounter> counter = ChallengeCounterOf(settings)) {
        // The order has to match the values of ChallengeCounter, which index this array: 0 coins,
        // 1 won races, 2 flips, 3 kills. A new counter needs an entry here, or the index runs past
        // the end.
        engine::Ref<engine::SceneObject>* byCounter[] = {&icons.Coins, &icons.WinRaces, &icons.Flips, &icons.Kills};
        if (engine::Ref<engine::SceneObject>& shown = *byCounter[static_cast<int>(*counter)]) shown->SetActive(true);
      }
    }
  } else {
    SetPositionProgressBar();
    SetMissionProgressBar();
    if (view) view->SetMissionIcon(mission);
  }
  if (view) view->CheckControlls();
  if (race && mission == Mission::Time) StartRoutine(timeCheck());
}

// Redraws the countdown once a second. The label is written before the time is tested, so outside
// a challenge the pass that finds no time left still shows 00:00 in red before the routine ends.
engine::Routine InterfaceModel::timeCheck() {
  for (;;) {
    SetMissionProgressBar();
    RaceManager* race = raceManager();
    if (!race || race->totalTime - race->timeElapsed <= 0) co_return;
    co_await engine::WaitSeconds{1};
  }
}

void InterfaceModel::OnFrame() {
  if (!ProgressManager::settings().chalengesStart) return;
  if (view && view->positionLable) {
    if (engine::Transform* parent = view->positionLable->transform().parent()) parent->object().SetActive(false);
  }
  RaceManager* race = raceManager();
  if (race && !race->isFinished) CHEACK();
}

void InterfaceModel::CHEACK() {
  RaceManager* race = raceManager();
  if (!race || !view || !view->Coin) return;
  // The coin label serves as the challenge counter: 12 reached of 50 shows "12/50". With no
  // challenge picked it is left as it is.
  const std::optional<ChallengePick> pick = PickChallenge(ProgressManager::settings());
  if (!pick) return;
  const int count = ChallengeReached(*pick, race->coins, race->flipsCount, race->enemiesKilled);
  view->Coin->SetText(std::to_string(count) + "/" + std::to_string(pick->item.kilkist));
}

// ---------------------------------------------------------------- the display

void InterfaceModel::SetPositionProgressBar() {
  if (ProgressManager::settings().chalengesStart) return;
  RaceManager* race = raceManager();
  if (!race || !view || !view->positionLable) return;
  view->positionLable->SetText(std::to_string(race->position) + "/" + std::to_string(race->totalCars));
  view->positionLable->color = race->position == 1 ? InterfaceView::kGreen : InterfaceView::kWhite;
}

void InterfaceModel::SetMissionProgressBar() {
  if (ProgressManager::settings().chalengesStart) return;
  RaceManager* race = raceManager();
  if (!race || !view || !view->MissionProgressLabel) return;
  engine::UiText& label = *view->MissionProgressLabel;
  float target = race->levelData.target;
  auto counting = [&](int count) {
    label.SetText(CountOf(count, target));
    // Counts only turn the label green, and nothing here turns it back: with target 10, 9 leaves
    // the colour alone and 10 makes it green.
    if (static_cast<float>(count) >= target) label.color = InterfaceView::kGreen;
  };
  switch (race->levelData.mission) {
    case Mission::Coins: counting(race->coins); break;
    case Mission::Kills:
    case Mission::KillBoss: counting(race->enemiesKilled); break;
    case Mission::Flips: counting(race->flipsCount); break;
    case Mission::Ram: counting(race->enemiesRammed); break;
    case Mission::Obstacles: counting(race->obstaclesCrashed); break;
    case Mission::Time: {
      // 65.7 seconds left shows 01:05. The last fraction of a second already reads 00:00 but keeps
      // its colour; red comes once no time is left.
      float left = race->totalTime - race->timeElapsed;
      if (left > 0) {
        label.SetText(FormatedTimeString(static_cast<int>(left)));
      } else {
        label.SetText(FormatedTimeString(0));
        label.color = InterfaceView::kRed;
      }
      break;
    }
    case Mission::Place:
      label.SetText(CountOf(race->position, target));
      // Here a smaller number is better: with target 3, place 2 is green and place 4 white. The
      // colour is set both ways because a place can be lost again.
      label.color = static_cast<float>(race->position) <= target ? InterfaceView::kGreen : InterfaceView::kWhite;
      break;
    case Mission::Demolisher: label.SetText(""); break;
  }
}

// Together with GetSeconds it splits a time: 125 gives 2 minutes and 5 seconds, printed as 02:05.
// Minutes are not carried into hours, so 3600 gives 60:00.
int InterfaceModel::GetMinutes(float seconds) { return static_cast<int>(std::floor(seconds / 60)); }

int InterfaceModel::GetSeconds(float seconds) { return static_cast<int>(std::floor(std::fmod(seconds, 60.0f))); }

std::string InterfaceModel::FormatedTimeString(int seconds) {
  return FormatedTimeString(GetMinutes(static_cast<float>(seconds)), GetSeconds(static_cast<float>(seconds)));
}

std::string InterfaceModel::FormatedTimeString(int minutes, int seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  return text;
}

// ---------------------------------------------------------------- the race flow

void InterfaceModel::ShowToDoList() {
  Manager().OnStateChange(GS::ToDoList);
  auto& levels = ProgressManager::levels();
  auto& level = levels.Pack(levels.active_pack).Level(levels.active_level);
  RaceManager* race = raceManager();
  Mission mission = race ? race->levelData.mission : Mission::Coins;
  int target = race ? static_cast<int>(race->levelData.target) : 0;
  if (view)
    view->InitToDoList(level.isFirstPlace, level.isMissionWin, std::string(engine::EnumName(mission).value_or("")), target);
}

void InterfaceModel::OnButtonStartClick() {
  // The back key, the pre-race step and a closing booster offer can each ask for the start; the
  // race starts once.
  if (countdownStarted_) return;
  countdownStarted_ = true;
  Manager().OnStateChange(GS::StartCounting);
  Audio::PlayAsync("car_gas");
  if (view) {
    view->HideToDoList();
    view->ShowInterfaceBtns();
    counting_ = StartRoutine(view->StartCounting());
  }
}

void InterfaceModel::OnButtonPauseClick() {
  KTR::AdsController::ShowBanner(0);
  Manager().OnStateChange(GS::Pause);
  engine::Log::Info("Race: paused");
  if (view) view->Pause();
}

void InterfaceModel::OnButtonResumeClick() {
  GameManager& manager = Manager();
  // Goes back to the state the manager reports as the previous one rather than to a fixed one,
  // since OnButtonPauseClick accepts a pause in any state.
  manager.OnStateChange(manager.previousState());
  manager.TogglePause(false);
  engine::Log::Info("Race: resumed");
  if (view) view->Resume();
  Audio::Resume();
}

void InterfaceModel::OnAppPause(bool paused) {
  // Acts on the return to the app, not on leaving it: the player comes back to the pause window. A
  // time scale of 0 means the game already stands still, so no second pause is opened.
  if (paused) return;
  RaceManager* race = raceManager();
  if (race && race->isStarted && engine::Time::timeScale() > 0) OnButtonPauseClick();
}

void InterfaceModel::OnButtonLevelsClick() {
  auto& game = ProgressManager::game();
  game.activeLevelSelected = false;
  // One of the two goals is enough to move on, but not if the car was lost: first place with
  // T_death set keeps the same level.
  if ((T_first || T_missionWin) && !T_death) ProgressManager::SetNextLevelAsCurrent();
  Audio::Stop(std::nullopt);
  game.useBoosterVideo = false;
  auto& tutorial = ProgressManager::tutorial();
  bool toGarage = tutorial.tutorRace() == 1 && tutorial.tutorShop() == 0;
  Manager().LoadLevel(toGarage ? "ShopNew 2" : "Levels", true);
}

void InterfaceModel::Reload() {
  auto& levels = ProgressManager::levels();
  LevelBooster::LevelLose(levels.active_pack, levels.active_level);
  Audio::Stop(std::nullopt);
  // Loading the active scene again by its own name builds the race anew; the fuel restart and the
  // video restart both end here.
  Manager().LoadLevel(world().activeSceneName(), true);
}

void InterfaceModel::OnButtonRestartClick() {
  if (IsTournament(ProgressManager::levels().active_pack)) {
    // A tournament restart costs a video and no fuel. The answer can arrive after this component
    // is gone, hence the checked reference.
    engine::Ref<InterfaceModel> self = this;
    Manager().ShowVeskVideo(false, [self](bool earned) {
      if (!self) return;
      if (earned) {
        self->Reload();
        return;
      }
      // The no-video answer lets time run for its popup; behind the pause window the race must
      // stay stopped.
      if (GameManager::instance().currentState == GS::Pause) engine::Time::SetTimeScale(0);
    });
    return;
  }
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  if (fuel.isEnoughForRace()) {
    fuel.GetFuelForRace();
    Reload();
    return;
  }
  if (shopWindow_ && shopWindow_->Ready(_shopWindowModel)) {
    _shopWindowModel->ShowMainPanel(false, ProgressManager::game(), [this](ProgressManager::Game& game) { SaveProgress(game); });
    return;
  }
  StartRoutine(InitShopCanvasWindowsAndRun());
}

engine::Routine InterfaceModel::InitShopCanvasWindowsAndRun() {
  // This is a plain function returning the opener's routine, not a coroutine itself, so the opener
  // is made at the call and kept for later ones.
  if (!shopWindow_) shopWindow_ = std::make_unique<ShopWindowOpener>();
  // The controller lives in this component, so its callback cannot outlive it.
  return shopWindow_->LoadAndShow(&_shopWindowModel, false, [this](ProgressManager::Game& game) { SaveProgress(game); });
}

void InterfaceModel::OnClickButtonCommonLeft() {
  // The left button leaves for the levels from the task list and the pause, but restarts after the
  // finish. In other states, such as the countdown, it does nothing.
  switch (Manager().currentState) {
    case GS::ToDoList:
    case GS::Pause: OnButtonLevelsClick(); break;
    case GS::Finish: ShowAd([this] { OnButtonRestartClick(); }); break;
    default: break;
  }
}

void InterfaceModel::OnClickButtonCommonRight() {
  switch (Manager().currentState) {
    case GS::ToDoList: OnButtonStartClick(); break;
    case GS::Pause: OnButtonResumeClick(); break;
    case GS::Finish: ShowAd([this] { OnButtonLevelsClick(); }); break;
    default: break;
  }
}

void InterfaceModel::ShowAd(std::function<void()> callNext) {
  // Goes straight on to callNext, without an ad; an empty function is skipped.
  if (callNext) callNext();
}

void InterfaceModel::SaveProgress(ProgressManager::Game& game) { ProgressManager::SetGame(game); }

void InterfaceModel::ShowResultView() {
  // The log calls a race a defeat when the car was lost, even with first place or the mission won;
  // the view gets the separate flags.
  engine::Log::Info("Race: result window (" + std::string(T_death || !(T_first || T_missionWin) ? "defeat" : "victory") +
                    ")");
  if (view)
    view->ShowResultView(T_first, T_missionWin, T_firstPlaceCoins, T_missionCoins, T_collCoins, T_enemiesCoins,
                         T_death);
}

std::string InterfaceModel::PostFb() {
  return "I won " + std::to_string(AddCoins(AddCoins(AddCoins(T_firstPlaceCoins, T_missionCoins), T_collCoins), T_enemiesCoins)) +
         " coins in Gravelrush!";
}

std::string InterfaceModel::PostTw() { return PostFb(); }

// ---------------------------------------------------------------- the reward

void InterfaceModel::CalculateResult() {
  RaceManager* race = raceManager();
  if (!race) return;
  auto& levels = ProgressManager::levels();
  auto& settings = ProgressManager::settings();
  auto& game = ProgressManager::game();
  RaceReward::Tally tally;
  tally.pack = levels.active_pack;
  tally.level = levels.active_level;
  tally.entry = race->levelData;
  tally.coins = race->coins;
  tally.kills = race->enemiesKilled;
  tally.flips = race->flipsCount;
  tally.rammed = race->enemiesRammed;
  tally.obstacles = race->obstaclesCrashed;
  tally.position = race->position;
  tally.timeElapsed = race->timeElapsed;
  tally.totalTime = race->totalTime;
  // The car counts as alive while its transform is still in the race's carTransforms; a race
  // without a car gives false.
  tally.alive = race->car && std::any_of(race->carTransforms.begin(), race->carTransforms.end(),
                                         [&](const auto& t) { return t.get() == &race->car->transform(); });
  tally.challenge = settings.chalengesStart;
  const int P = tally.pack;
  const int L = tally.level;
  ProgressManager::LevelInfo& info = levels.Pack(P).Level(L);
  // Taken before info is overwritten below; the rating check near the end needs to know whether
  // this was the level's first win.
  const bool storedBefore = info.isFirstPlace || info.isMissionWin;

  // The reward is read from the level's entry as it stood before this race (a level pays its
  // first place and its mission once), so it is computed before anything is written. Then every
  // write of the result (the level's flags, the next level, the coins, the challenge counters the
  // race has counted, the ghost and the keys below) goes into one commit at the end of this
  // transaction: a kill before it keeps nothing and the replay pays again, a kill after it finds
  // the whole result.
  const RaceReward reward = RaceReward::Calculate(tally, info);
  engine::SettingsStore::Transaction booking;
  const std::string label = std::to_string(P) + "_" + std::to_string(L);
  if (reward.won) {
    // A won challenge leaves the level's flags, the next level, the ghost and the keys below
    // untouched; its reward is still credited.
    if (!tally.challenge) {
      if (Car2DController* c = race->carController.get()) {
        c->GhostModule.WriteRecord();
        c->GhostModule.SaveRecord(3);  // with what it records after the line
      }
      info.isComplete = true;
      info.isFirstPlace = reward.first;
      info.isMissionWin = reward.missionWin;
      ProgressManager::OpenNextLevel();
      AnalyticsManager::LogEvent("results_level", "win", label, -1);
      engine::SettingsStore& store = engine::SettingsStore::Current();
      if (IsTournament(P) && !store.HasKey("TournamentWon")) {
        // Runs after info has been updated, so the level just won counts as well. All nine
        // tournament levels need both first place and the mission.
        bool all = true;
        for (int l = 1; l <= 9; ++l) {
          auto& entry = levels.Pack(kTournamentPack).Level(l);
          all = all && entry.isFirstPlace && entry.isMissionWin;
        }
        if (all) store.SetInt("TournamentWon", 1);
      }
      const std::string world = "CompleteWorld" + std::to_string(P);
      if (L == 9 && store.GetInt(world, 0) == 0) store.SetInt(world, 1);
    }
  } else {
    // A lost level 9 sets loseBoss even in a challenge; any other loss raises losePodryad, but not
    // in a challenge.
    if (L == 9) game.loseBoss = true;
    else if (!tally.challenge) game.losePodryad = AddCount(game.losePodryad, 1);
    AnalyticsManager::LogEvent("results_level", "lose", label, -1);
  }

  T_total = reward.total;
  game.currency = AddCoins(game.currency, T_total);
  // The balance gets the whole reward, this lifetime figure just the race's own coin count: a
  // total of 500 with 120 collected adds 500 there and 120 here.
  if (!tally.challenge) game.statistics.coinsEarned = AddCoins(game.statistics.coinsEarned, tally.coins);
  GameCenterWrapper::AchievementUpdate(GameCenterWrapper::AchievementType::MAGNAT, game.statistics.coinsEarned);
  GameCenterWrapper::LeaderboardHighscoreSubmit(game.statistics.coinsEarned);
  CheckDeathmatches();

  // Copied for the result window and for OnButtonLevelsClick, which run after this call and no
  // longer have the reward.
  T_first = reward.first;
  T_missionWin = reward.missionWin;
  T_firstPlaceCoins = reward.firstPlaceCoins;
  T_missionCoins = reward.missionCoins;
  T_collCoins = reward.collected;
  T_enemiesCoins = reward.bounty;
  T_death = !tally.alive;

  // Set only by the first win on a level 5; replaying one that already had a goal stored does not
  // set it.
  if (!storedBefore && L == 5 && reward.won) RateUs::previousSuccessLevelAndFirstWin = true;

  // Every record into the store now; the booking's end commits them, so that a game killed on the
  // result window keeps the credited coins.
  ProgressManager::SaveAll();
  engine::Log::Info("Race: result booked, " + std::string(reward.won ? "won" : "lost") + ", " + std::to_string(T_total) +
                    " coins");
}

void InterfaceModel::CheckDeathmatches() {
  auto& levels = ProgressManager::levels();
  // Packs 1 to 5 with levels 10 to 12 give a count from 0 to 15, and both achievements get the
  // same number. It reads the stored flags, so CalculateResult calls it after writing them.
  int count = 0;
  for (int p = 1; p <= 5; ++p)
    for (int l = 10; l <= 12; ++l) {
      auto& entry = levels.Pack(p).Level(l);
      if (entry.isFirstPlace && entry.isMissionWin) ++count;
    }
  GameCenterWrapper::AchievementUpdate(GameCenterWrapper::AchievementType::BERSERKER, count);
  GameCenterWrapper::AchievementUpdate(GameCenterWrapper::AchievementType::SURVIVOR, count);
}

void InterfaceModel::ShowVideoForCoins(std::function<void(bool paid)> answered) {
  if (bonusPaid_) {
    if (answered) answered(true);
    return;
  }
  pVideoAd = VideoAdType::Percents;
  engine::Ref<InterfaceModel> self = this;
  Manager().ShowVeskVideo(false, [self, answered = std::move(answered)](bool earned) {
    // Paying comes first, so that answered hears whether the bonus was really credited, not merely
    // whether the video was watched. If this component is gone, the answer is false.
    if (self) self->Vesk_OnFernlyClosed(earned);
    if (answered) answered(self && self->bonusPaid_);
  });
}

void InterfaceModel::Vesk_OnFernlyClosed(bool a) {
  if (!a) return;
  switch (pVideoAd) {
    case VideoAdType::Percents: {
      // Cleared at once, so a second report of the same video, through the reward callback or the
      // closing one, falls into Default and pays nothing.
      pVideoAd = VideoAdType::Default;
      // One bonus per race, however often the answer comes.
      if (bonusPaid_) return;
      bonusPaid_ = true;
      float percents = static_cast<float>(PriceConfig::instance().timers.resultBonusPercents);
      // Worked out in double, then cut: 333 coins at 50 percent give 166. AddCoins brings the wide
      // value back to an int.
      const int bonus = AddCoins(0, static_cast<long long>(static_cast<double>(T_total) * percents / 100.0));
      {
        // The coins and the window's cool-down stamp reach the disk together: a kill between
        // them must not keep the coins and offer the bonus again within the cool-down.
        engine::SettingsStore::Transaction together;
        auto& game = ProgressManager::game();
        game.currency = AddCoins(game.currency, bonus);
        game.statistics.coinsEarned = AddCoins(game.statistics.coinsEarned, bonus);
        game.useBoosterVideo = true;
        ProgressManager::SaveAll();
        engine::Log::Info("Race: result bonus of " + std::to_string(bonus) + " coins");
        if (view) view->AddCoinsForVideo(bonus);
      }
      break;
    }
    case VideoAdType::Booster:
      if (view) view->AddBoosterInSeconds(true);
      break;
    case VideoAdType::Default: break;
  }
}

void InterfaceModel::Vesk_OnVideoReward(std::string, std::string, int) { Vesk_OnFernlyClosed(true); }

void InterfaceModel::Vesk_OnAdOpened() {
  Audio::Pause();
  Audio::PauseBackgroundMusic();
}

void InterfaceModel::Vesk_OnAdClosed() {
  Audio::Resume();
  Audio::ResumeBackgroundMusic();
}

void InterfaceModel::VeskVideoIsNotAvailable() {
  // Drops the pending reward, so a late answer pays nothing.
  pVideoAd = VideoAdType::Default;
  NoVideoAvailable::Show();
}
