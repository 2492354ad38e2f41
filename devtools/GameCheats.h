#pragma once
// The cheat menu: the debug panel's "CUSTOM" action once the settings window's hidden opener has
// made the panel. Two developer dialogs, "Some game cheats" (24 buttons that change the saved
// progress, end a race, and open windows, notifications and ads to try them) and "Open Level:".
// Its object "_cheats" lives as long as its scene, as the dialog canvas does.
#include "devtools/DebugModule/ModalWindow.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class GameCheats final : public engine::Component {
 public:
  int cheatsWindowID = -1;
  int cheatsLevelWindowID = -1;
  /// The live menu; cleared when its object goes.
  static engine::Ref<GameCheats> pInstance;

  template <class V>
  void Fields(V&) {}

  /// The dialog canvas, taken on first use (and again once its object has gone).
  Quorva::DebugModule::DebugWindows::ModalWindow& modal();

  /// Makes the menu object when there is none and shows the menu.
  static void Create();
  /// Shows "Some game cheats", built once per menu object.
  void Show();
  /// Shows "Open Level:", built once per menu object.
  void ShowInApps();

  void OnDestroy() override;

 private:
  engine::Ref<Quorva::DebugModule::DebugWindows::ModalWindow> _modal;
};
