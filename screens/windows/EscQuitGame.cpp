#include "screens/windows/EscQuitGame.h"

#include "core/flow/GameManager.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "screens/hud/InterfaceModel.h"

ENGINE_REGISTER_COMPONENT(EscQuitGame);

void EscQuitGame::OnFrame() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  switch (GameManager::instance().currentState) {
    case GameManager::gameState::MainPreloader:
      CheckMainPreloader();
      break;
    case GameManager::gameState::Menu:
      Escape();
      break;
    case GameManager::gameState::ToDoList:
      // Before the race the key starts the countdown, as the start button does.
      if (InterfaceModel* model = InterfaceModel::instance()) model->OnButtonStartClick();
      break;
    case GameManager::gameState::Race:
    case GameManager::gameState::StartCounting:
      // Time stands still under a tutorial step or a video: a pause and resume would let the race
      // run on under it.
      if (engine::Time::timeScale() <= 0) break;
      if (InterfaceModel* model = InterfaceModel::instance()) model->OnButtonPauseClick();
      break;
    default:  // None, Pause and PrevState do nothing; the other screens' keys come with them
      break;
  }
}

void EscQuitGame::Escape() {
  if (isEscape) {
    engine::Device::Current().Quit();
    return;
  }
  StartRoutine(escapeTrueForSeconds(kQuitWindow));
}

engine::Routine EscQuitGame::escapeTrueForSeconds(float delay) {
  isEscape = true;
  // The notice "Are you sure you want to quit the game?" comes with the rate-us toast.
  for (delay -= engine::Time::unscaledDeltaTime(); delay > 0; delay -= engine::Time::unscaledDeltaTime())
    co_await engine::NextFrame{};
  isEscape = false;
}
