/*
 * Draws three scene buttons and provides the one manager they run on. Scene changes and load
 * events go on to GameManagerBase, which uses the loading screen only once its name has been set.
 */
#include "core/flow/GAMEexample.h"

#include "core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Gui.h"

ENGINE_REGISTER_COMPONENT(GAMEexample);

namespace {

constinit NamedInstance<GAMEexample> theManager{"_gameManager", {.keep = true}};

}  // namespace

GAMEexample& GAMEexample::instance() {
  // Asked first so that the log line appears only when get() has to make the manager.
  if (GAMEexample* live = theManager.live()) return *live;
  engine::Log::Info("create _gameManager");
  return theManager.get();
}

void GAMEexample::LoadLevel(const std::string& nextLevel, bool showPreloader) {
  GameManagerBase::LoadLevel(nextLevel, showPreloader);
}

void GAMEexample::OnSceneLoaded(const std::string& scene) {
  GameManagerBase::OnSceneLoaded(scene);
  engine::Log::Info("GAMEexample: level loaded " + engine::SceneManager::activeSceneName());
}

void GAMEexample::OnGui() {
  for (const auto& [x, scene] : {std::pair{10.0f, "Shop"}, {150.0f, "Menu"}, {310.0f, "Level"}})
    if (engine::Gui::Button({x, 10, 100, 75}, scene)) LoadLevel(scene, true);
}
