/*
 * Offers the player a progress found in the cloud. ShowWithText makes a popup from the template,
 * hands it the figures and starts Open, which waits for the level map, fills in the texts, binds
 * the buttons and reveals the panel a frame later. Yes has GameCenterWrapper replace the local
 * save; each answer ends in CloseWindow, which destroys the popup.
 */
#include "services/gameservices/CloudGameSave.h"

#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "core/SingleInstance.h"
#include "engine/core/Registry.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "services/gameservices/GameCenterWrapper.h"

ENGINE_REGISTER_COMPONENT(CloudGameSave);

namespace {

constinit SceneInstance<CloudGameSave> thePopup;

}  // namespace

CloudGameSave* CloudGameSave::instance() { return thePopup.Find(); }

void CloudGameSave::ShowWithText(int level, int coins) {
  engine::World& world = engine::World::Current();
  engine::SceneObject* made = world.Instantiate("CanvasCloudProgress");
  if (!made) return;
  // The popup may be made in one scene and shown in another, so it must outlive the load between
  // them.
  world.DontDestroyOnLoad(*made);
  // The copy's own component takes the figures, also when an older popup is still open.
  CloudGameSave* popup = made->GetComponent<CloudGameSave>();
  if (!popup) return;
  // The fields are filled before the routine starts, because Open reads them.
  popup->Temp = made;
  popup->Temp_level = level;
  popup->Temp_coins = coins;
  popup->StartRoutine(popup->Open());
}

engine::Routine CloudGameSave::Open() {
  // The question waits for the level map, wherever the found progress was reported.
  engine::WaitUntil onLevelMap{[] { return GameManager::instance().currentState == GameManager::gameState::Levels; }};
  co_await std::move(onLevelMap);
  levelNum = engine::Text::FormatInt(Temp_level);
  if (txtLevel) txtLevel->SetText(levelNum);
  if (txtCoins) txtCoins->SetText(engine::Text::FormatInt(Temp_coins));
  // Set before the player answers, so OnConfirmNoClick has no need to set it.
  ProgressManager::game().gameCenterCheckedCloudSave = true;
  if (yes) yes->onClick.AddListener([this] { OnConfirmYesClick(); });
  if (no) no->onClick.AddListener([this] { OnConfirmNoClick(); });
  co_await engine::NextFrame{};
  if (goPanel1) goPanel1->SetActive(true);
}

void CloudGameSave::OnConfirmYesClick() {
  GameCenterWrapper::ReplaceLocalSaveFromCloud();
  // Set after the replacement, so that it holds in whichever record is then current.
  ProgressManager::game().gameCenterCheckedCloudSave = true;
  CloseWindow();
}

void CloudGameSave::OnConfirmNoClick() { CloseWindow(); }

void CloudGameSave::OnNoClick() {
  ProgressManager::game().gameCenterCheckedCloudSave = true;
  CloseWindow();
}

void CloudGameSave::CloseWindow() {
  // Temp is filled by ShowWithText; a popup that came about another way removes its own object.
  if (Temp) world().Destroy(*Temp);
  else world().Destroy(object());
}
