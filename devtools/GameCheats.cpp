/*
 * Builds the two cheat dialogs and holds the actions behind their buttons. Create finds or makes
 * the menu component and calls Show, which builds the main dialog through modal() and keeps its
 * id, so that a later call shows the same dialog again. The "Levels" button leads to ShowInApps,
 * which works the same way with an id of its own. Several actions change the shared
 * ProgressManager data and then call Reload, so that a scene displaying that data starts again
 * with the new values.
 */
#include "devtools/GameCheats.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/Saturating.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/Tournament.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "map/bonus/DailyBonus.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "map/rateus/RateUs.h"
#include "race/RaceManager.h"
#include "devtools/DebugModule/CheatMenu.h"
#include "services/ads/AdsController.h"
#include "services/gameservices/GameCenterWrapper.h"
#include "services/notifications/NotificationsWrapper.h"
#include "services/ads/SendMail.h"

ENGINE_REGISTER_COMPONENT(GameCheats);

using Quorva::DebugModule::DebugWindows::ButtonInfo;
using Quorva::DebugModule::DebugWindows::ModalWindow;

engine::Ref<GameCheats> GameCheats::pInstance;

namespace {

// The settings window's opener hands this to the debug panel.
const bool kFilled = (CheatMenu::Create() = &GameCheats::Create, true);

/// Loads the active scene again through the loading screen when it is one of these.
void Reload(std::initializer_list<const char*> scenes) {
  const std::string& active = engine::World::Current().activeSceneName();
  // In a scene that is not listed nothing is reloaded and the change simply stays in the data. "5k
  // coins", for instance, reloads the shop but leaves a running race alone.
  if (std::find(scenes.begin(), scenes.end(), active) != scenes.end()) GameManager::instance().LoadLevel(active, true);
}

/// Levels 1 to 9 of every pack that lack `flag` get it, and are opened and completed.
void WinAll(bool ProgressManager::LevelInfo::*flag) {
  // The levels are edited in place through this reference and handed to SetLevels once, after the
  // whole loop.
  ProgressManager::Levels& levels = ProgressManager::levels();
  for (int p = 1; p <= 6; ++p)
    for (int l = 1; l <= 9; ++l) {
      ProgressManager::LevelInfo& level = levels.Pack(p).Level(l);
      // A level that already has the flag is skipped entirely, so its isOpen and isComplete stay
      // as they are. The loop visits 6 packs of 9 levels, 54 in all.
      if (level.*flag) continue;
      level.isOpen = level.isComplete = true;
      level.*flag = true;
    }
  ProgressManager::SetLevels(levels);
}

void ShowMapWindow(engine::Ref<engine::SceneObject> GalleryCanvasViewWindows::*window) {
  // The member pointer selects which window to open. Without a GalleryCanvasViewWindows in the
  // scene, or with that window unassigned, nothing happens.
  auto* windows = engine::World::Current().FindObjectOfType<GalleryCanvasViewWindows>();
  if (windows && (windows->*window)) (windows->*window)->SetActive(true);
}

}  // namespace

ModalWindow& GameCheats::modal() {
  // The reference can still resolve while its object is being destroyed, so that state is tested
  // as well; otherwise a dialog could be added to a canvas about to vanish.
  if (!_modal || _modal->object().destroying()) _modal = &ModalWindow::instance();
  return *_modal;
}

void GameCheats::Create() {
  (void)kFilled;
  // A menu whose object is on its way out is replaced, not shown.
  if (!pInstance || pInstance->object().destroying()) {
    engine::SceneObject& object = engine::World::Current().CreateObject("_cheats");
    pInstance = object.AddComponent<GameCheats>();
  }
  pInstance->Show();
}

void GameCheats::OnDestroy() {
  // The old menu can be destroyed after Create has stored a new one, and must not clear the newer
  // reference.
  if (pInstance.get() == this) pInstance.Reset();
}

void GameCheats::Show() {
  // The list below is built only when the modal window does not hold this id; otherwise the
  // existing dialog is shown as it is.
  if (modal().HasWindow(cheatsWindowID)) {
    modal().Show(cheatsWindowID, true);
    return;
  }
  // Used only to choose the energy button's label while the list is built. The button's action
  // asks for the instance again and reads the value current at the press.
  GameEnergyLogic& energy = GameEnergyLogic::instance();
  const std::vector<ButtonInfo> buttons = {
      {"Add 1 Day",
       [] {
         // Dates the last collection 86,400 seconds before now, whatever it was before.
         DailyBonus::SetLastCollectedDB(engine::Clock::Now().AddSeconds(-24 * 3600.0));
         Reload({"Menu"});
       }},
      {"Email", [] { SendMail::EmailUs("Gravelrush/Suggestion", ""); }},
      {"Defender",
       [] {
         // Only the mission flag is set on these nine levels; whether they are open or complete
         // does not change.
         for (int l = 1; l <= 9; ++l) ProgressManager::levels().Pack(kTournamentPack).Level(l).isMissionWin = true;
       }},
      {"cloud", [] { GameCenterWrapper::ShowCloudProgress(); }},
      {"Levels", [this] { ShowInApps(); }},
      {"carTransforms.IndexOf(car)",
       [] {
         RaceManager* race = RaceManager::instance();
         // Outside a race nothing is logged, not even the -1 that reports a car absent from the
         // list.
         if (!race) return;
         int index = -1;
         for (size_t i = 0; i < race->carTransforms.size(); ++i)
           if (race->car && race->carTransforms[i].get() == &race->car->transform()) {
             index = static_cast<int>(i);
             break;
           }
         engine::Log::Info("carTransforms.IndexOf(car) ==> " + std::to_string(index));
       }},
      {"Add all start",
       [] {
         WinAll(&ProgressManager::LevelInfo::isMissionWin);
         Reload({"Levels", "Garage"});
       }},
      {"Add all cups",
       [] {
         WinAll(&ProgressManager::LevelInfo::isFirstPlace);
         Reload({"Levels", "Garage"});
       }},
      {"5k coins",
       [] {
         ProgressManager::game().currency = AddCoins(ProgressManager::game().currency, 5000);
         Reload({"Shop"});
       }},
      {"50k coins",
       [] {
         ProgressManager::game().currency = AddCoins(ProgressManager::game().currency, 50000);
         Reload({"Shop"});
       }},
      {energy.isDebug ? "Energy Off" : "Energy On", [] { GameEnergyLogic::instance().isDebug = !GameEnergyLogic::instance().isDebug; }},
      {"Race Finish",
       [] {
         engine::World& world = engine::World::Current();
         engine::SceneObject* tagged = world.FindWithTag("CarMain");
         engine::SceneObject* finish = world.FindWithTag("Finish");
         // Both the tagged car and the finish must exist; if either is absent, progress is left
         // untouched too.
         if (!tagged || !finish) return;
         // The ghost is tagged "CarMain" too: the race's own car is the one to move.
         RaceManager* race = RaceManager::instance();
         // Without a race, or with a race that has no car, the tagged object is moved instead.
         engine::SceneObject* car = race && race->car ? race->car.get() : tagged;
         ProgressManager::Levels& levels = ProgressManager::levels();
         ProgressManager::LevelInfo& level = levels.Pack().Level();
         // The level is marked as won here, before the move, so its flags do not depend on the car
         // reaching the finish.
         level.isComplete = level.isFirstPlace = level.isMissionWin = level.isOpen = true;
         ProgressManager::SetLevels(levels);
         // The car is put 2 units above the finish: with the finish at height 5 it appears at 7.
         car->transform().SetPosition(finish->transform().position() + engine::Vector3{0, 2, 0});
       }},
      {"RateApp",
       [] {
         // The value is replaced and saved first, so RateApp runs with the new one already in
         // place.
         engine::SettingsStore::Current().SetInt(RateUs::kRatedKey, -5);
         engine::SettingsStore::Current().Save();
         RateUs::RateApp(1);
       }},
      {"Connection Success", [] { ShowMapWindow(&GalleryCanvasViewWindows::fb_ConnectionSuccess); }},
      {"Connection Fail", [] { ShowMapWindow(&GalleryCanvasViewWindows::fb_ConnectionFailed); }},
      {"Beat Friend", [] { ShowMapWindow(&GalleryCanvasViewWindows::fb_beatFriend); }},
      {"Leaderboard", [] { GameCenterWrapper::LeaderboardUIShow(); }},
      {"Achievements", [] { GameCenterWrapper::AchievementsShow(); }},
      {"leadersKill", [] { GameCenterWrapper::LeaderboardKillsSubmit(0); }},
      {"leadersHight", [] { GameCenterWrapper::LeaderboardHighscoreSubmit(0); }},
      {"Local Notification in 10sec",
       [] { NotificationsWrapper::ScheduleLocalNotification(3, "Test Local", "Test local notification", 10, true, 0); }},
      {"ShowFernly", [] { GameManager::instance().ShowVeskVideo(true, nullptr); }},
      {"show rewarded video", [] { KTR::AdsController::ShowRewardedVideo([] {}, [] {}); }},
      {"show interstitial", [] { KTR::AdsController::ShowInterstitial(); }},
  };
  cheatsWindowID = modal().Show("Some game cheats", buttons);
  // The line count is set by id, so it has to follow the Show call that returns the id.
  modal().SetDialogLinesCount(cheatsWindowID, 2);
}

void GameCheats::ShowInApps() {
  // Both dialogs live in the same modal window, and the separate id keeps this one from being
  // taken for the main menu.
  if (modal().HasWindow(cheatsLevelWindowID)) {
    modal().Show(cheatsLevelWindowID, true);
    return;
  }
  // The next level is counted from the active one, so "Next 5" opens what "Next" opens.
  const std::vector<ButtonInfo> buttons = {
      {"Next",
       [] {
         ProgressManager::OpenNextLevel();
         Reload({"Levels"});
       }},
      {"Next 5",
       [] {
         for (int i = 0; i < 5; ++i) ProgressManager::OpenNextLevel();
         Reload({"Levels"});
       }},
      {"All",
       [] {
         ProgressManager::OpenAllLevels();
         Reload({"Levels"});
       }},
  };
  cheatsLevelWindowID = modal().Show("Open Level:", buttons);
  modal().SetDialogLinesCount(cheatsLevelWindowID, 1);
}
