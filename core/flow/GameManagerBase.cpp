#include "core/flow/GameManagerBase.h"

#include "core/fuel/GameEnergyLogic.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

void SceneMissing(const std::string& name) { engine::Log::Error(name + " scene doesn't exists!"); }

}  // namespace

bool GameManagerBase::OnLoadingScreen() const {
  const std::optional<std::string>& preloader = preloaderSceneName();
  return preloader && *preloader == engine::SceneManager::activeSceneName();
}

void GameManagerBase::LoadLevel(const std::string& nextLevel, bool showPreloader) {
  if (!engine::SceneManager::CanLoadScene(nextLevel)) {
    SceneMissing(nextLevel);
    // A race charged for whose scene is not there does not start. On the loading screen the race
    // is already on its way, whatever else was asked for.
    if (!OnLoadingScreen()) GameEnergyLogic::GiveBackRaceFuel();
    return;
  }
  SetNextScene(nextLevel);
  const std::optional<std::string>& preloader = preloaderSceneName();
  if (!preloader) {
    engine::SceneManager::LoadScene(nextLevel);
    return;
  }
  if (!engine::SceneManager::CanLoadScene(*preloader)) {
    // Without its loading screen the game still gets where it was going, and a race keeps its fee.
    SceneMissing(*preloader);
    engine::SceneManager::LoadScene(nextLevel);
    return;
  }
  engine::SceneManager::LoadScene(showPreloader ? *preloader : nextLevel);
}

void GameManagerBase::OnSceneLoaded(const std::string& scene) {
  if (OnLoadingScreen()) StartRoutine(LoadNextLevel());
  // A scene added to the one in charge changes nothing.
  if (scene != engine::SceneManager::activeSceneName()) return;
  raceFuelCheck_.Stop();
  // From the loading screen the race is still on its way.
  if (!OnLoadingScreen() && GameEnergyLogic::RaceFuelPending()) raceFuelCheck_ = StartRoutine(CheckRaceFuel());
}

engine::Routine GameManagerBase::LoadNextLevel() {
  co_await engine::WaitSeconds{kPreloaderSeconds};
  engine::SceneManager::LoadScene(nextScene());
}

engine::Routine GameManagerBase::CheckRaceFuel() {
  // A race's set-up keeps its fee before the scene's first frame is over; any other scene, or a
  // set-up that did not get as far as the car, leaves it pending, and it goes back.
  co_await engine::NextFrame{};
  GameEnergyLogic::GiveBackRaceFuel();
}

bool GameManagerBase::TogglePause(bool pause) {
  engine::Time::SetTimeScale(pause ? 0 : 1);
  return !pause;
}

bool GameManagerBase::TogglePause() {
  const bool stop = engine::Time::timeScale() != 0;
  engine::Time::SetTimeScale(stop ? 0 : 1);
  return stop;
}
