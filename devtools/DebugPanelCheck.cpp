#include "devtools/DebugPanelCheck.h"

#include "devtools/DebugModule/DebugFacade.h"
#include "devtools/GameCheats.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(DebugPanelCheck);

void DebugPanelCheck::OnStart() { StartRoutine(Open()); }

engine::Routine DebugPanelCheck::Open() {
  using Quorva::DebugModule::DebugFacade;
  // The pictures are the same in every build, so the check makes the panel a release build lacks.
  DebugFacade::SetDevelopmentBuild(true);
  DebugFacade::Init();
  DebugFacade& panel = DebugFacade::instance();
  panel.customAction = &GameCheats::Create;
  panel.OnShow();
  co_await engine::WaitFrames{1};
  if (show == "cheats") {
    panel.OnCustom();
    co_return;
  }
  engine::Log::Info("debug panel shown");
  engine::Log::Warning("a warning, for the console");
  engine::Log::Error("an error, for the console");
  panel.OnFPS();
  panel.OnConsole();
}
