/*
 * Fetching the instance makes the demo manager if there is none; naming "Preloader" then lets its
 * buttons go through the loading screen.
 */
#include "core/flow/GameManagerExample.h"

#include "core/flow/GAMEexample.h"
#include "core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Gui.h"

ENGINE_REGISTER_COMPONENT(GameManagerExample);

void GameManagerExample::OnStart() {
  engine::Log::Info("GameManagerExample: start");
  GAMEexample& manager = GAMEexample::instance();
  manager.InitAll();
  manager.SetPreloaderSceneName("Preloader");
}
