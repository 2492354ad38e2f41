#include "devtools/PreloaderCheck.h"

#include "core/flow/GameManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"

ENGINE_REGISTER_COMPONENT(PreloaderCheck);

void PreloaderCheck::OnStart() { StartRoutine(Run()); }

engine::Routine PreloaderCheck::Run() {
  GameManager::instance().SetNextScene(nextScene);
  // The manager names its loading screen when it starts, in the next frame.
  co_await engine::NextFrame{};
  engine::Log::Info("PreloaderCheck: \"Preloader\" then \"" + nextScene + "\"");
  engine::SceneManager::LoadScene("Preloader");
}
