#include "services/gameservices/GameCenterWrapper.h"

#include "core/flow/GameManager.h"
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"
#include "engine/xml/Xml.h"
#include "services/gameservices/CloudGameSave.h"

using PM = ProgressManager;

GameCenterWrapper::CloudProgress::CloudProgress(bool fromProgress) {
  if (!fromProgress) return;
  game = PM::game();
  cars = PM::cars();
  levels = PM::levels();
  review = PM::review();
  settings = PM::settings();
  notifications = PM::notifications();
}

const std::vector<GameCenterWrapper::Achievement>& GameCenterWrapper::achievements() {
  using T = AchievementType;
  static const std::vector<Achievement> table{
      {T::ROCKETEER, ACH_ROCKETEER, 100},
      {T::HUNTER, ACH_HUNTER, 1000},
      {T::STRONGMAN, ACH_STRONGMAN, 1},
      {T::VALIANT, ACH_VALIANT, 1},
      {T::UNSTOPPABLE, ACH_UNSTOPPABLE, 1},
      {T::DECUMAN, ACH_DECUMAN, 1},
      {T::JUGGERNAUT, ACH_JUGGERNAUT, 1},
      {T::FLIPPER, ACH_FLIPPER, 5},
      {T::ACE, ACH_ACE, 50},
      {T::TRAINE_MECHANIC, ACH_TRAINE_MECHANIC, 10},
      {T::JUNIOR_MECHANIC, ACH_JUNIOR_MECHANIC, 34},
      {T::SENIOR_MECHANIC, ACH_SENIOR_MECHANIC, 72},
      {T::CHAMPION, ACH_CHAMPION, 1},
      {T::MAGNAT, ACH_MAGNAT, 10000},
      {T::ROAD_ROLLER, ACH_ROAD_ROLLER, 10},
      {T::BULLDOZER, ACH_BULLDOZER, 100},
      {T::BERSERKER, ACH_BERSERKER, 9},
      {T::SURVIVOR, ACH_SURVIVOR, 15},
  };
  return table;
}

void GameCenterWrapper::Init() {
  if (isInited) return;
  isInited = true;
  // The switch of the sign-in; with nothing to sign in to, it is only read.
  (void)engine::SettingsStore::Current().GetInt("GP_CONNENTED", 1);
}

engine::Routine GameCenterWrapper::WaitForGameCenter() {
  engine::Log::Info("WAITING FOR GAME_CENTER");
  while (!PM::game().LoginToGP) co_await engine::NextFrame{};
  engine::Log::Info("WAITING FOR GAME_CENTER_COMPLETED");
  LoadGameSaves();
}

void GameCenterWrapper::LoadGameSaves() {
  if (!PM::game().LoginToGP) engine::Log::Info("#@$!#!@#!@# LOADING PROGRESS FALSE (NOT LOGIN TO GP)");
  else engine::Log::Info("#@$!#!@#!@# LOADING PROGRESS ");
}

std::string GameCenterWrapper::SnapshotText() { return engine::Xml::Serialize(CloudProgress(true)); }

void GameCenterWrapper::SaveGameSave() {
  if (!PM::game().LoginToGP) return;
  engine::Log::Info("SaveGameSave");
  // The text is already UTF-8: these are the bytes an upload would send.
  const std::string bytes = SnapshotText();
  (void)bytes;
}

void GameCenterWrapper::ShowCloudProgress() { CloudGameSave::ShowWithText(loadedLevelNum, loadedLevelCoins); }

void GameCenterWrapper::ReplaceLocalSaveFromCloud() {
  if (!loadedCloudProgress) return;
  const CloudProgress& cloud = *loadedCloudProgress;
  PM::SetGame(cloud.game);
  // The snapshot's cars fill the five car records the way a stored car array does, so a snapshot
  // of another length cannot leave the game without a record for a car number.
  std::vector<PM::CarUpgrades> cars(PM::cars().size());
  std::copy_n(cloud.cars.begin(), std::min(cars.size(), cloud.cars.size()), cars.begin());
  PM::SetCars(cars);
  PM::SetLevels(cloud.levels);
  PM::SetNotifications(cloud.notifications);
  PM::SetReview(cloud.review);
  PM::SetSettings(cloud.settings);
  // A snapshot is a saved progress from outside like the one on disk: the same checks, and the
  // records written as they leave them.
  PM::instance().CheckRanges();
  PM::SaveAll();
  PM::game().gameCenterCheckedCloudSave = true;
  // The screen shown was built from the old progress: load it again through the loading screen.
  GameManager::instance().LoadLevel(engine::World::Current().activeSceneName(), true);
}
