#pragma once
// The panel's console (template "ConsolePrefab"): the log buffer as one text, as wide as the
// screen was when it was first asked and as tall as its text. It keeps itself across scenes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiText.h"

namespace Quorva::DebugModule::Console {

class DebugConsole final : public engine::Component {
 public:
  engine::Ref<engine::UiText> text;
  int _fixedSizeX = 0;

  template <class V>
  void Fields(V& v) {
    v("text", text);
  }

  /// The screen's width in pixels at the first read.
  int fixedSizeX();
  /// The console's object on or off.
  void Toggle();
  void AddText(const std::string& addText);
  void ClearText();
  void UpdateSize();

  void OnStart() override;
};

}  // namespace Quorva::DebugModule::Console
