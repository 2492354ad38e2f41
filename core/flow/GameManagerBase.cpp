#include "core/flow/GameManagerBase.h"

#include "core/fuel/GameEnergyLogic.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace {

// A race charged for whose scene is not there does not start: its fuel goes back.
void SceneMissing(const std::string& name) {
  engine::Log::Error(name + " scene doesn't exists!");
  GameEnergyLogic::GiveBackRaceFuel();
}

}  // namespace

void GameManagerBase::LoadLevel(const std::string& nextLevel, bool showPreloader) {
  if (!engine::SceneManager::CanLoadScene(nextLevel)) {
    SceneMissing(nextLevel);
    return;
  }
  SetNextScene(nextLevel);
  const std::optional<std::string>& preloader = preloaderSceneName();
  if (!preloader) {
    engine::SceneManager::LoadScene(nextLevel);
    return;
  }
  if (!engine::SceneManager::CanLoadScene(*preloader)) {
    // Without its loading screen the game still gets where it was going.
    SceneMissing(*preloader);
    engine::SceneManager::LoadScene(nextLevel);
    return;
  }
  engine::SceneManager::LoadScene(showPreloader ? *preloader : nextLevel);
}

void GameManagerBase::OnSceneLoaded(const std::string&) {
  const std::optional<std::string>& preloader = preloaderSceneName();
  if (preloader && *preloader == engine::SceneManager::activeSceneName()) StartRoutine(LoadNextLevel());
}

engine::Routine GameManagerBase::LoadNextLevel() {
  co_await engine::WaitSeconds{kPreloaderSeconds};
  const std::string next = nextScene();
  engine::SceneManager::LoadScene(next);
  // The load happens at the end of this frame; a scene that did not load leaves another active.
  co_await engine::NextFrame{};
  if (engine::SceneManager::activeSceneName() != next) GameEnergyLogic::GiveBackRaceFuel();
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
