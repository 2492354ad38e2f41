#pragma once
// The press detector of the dialogs' dimmed panel: an action when a press lands on it and one when
// that press lifts.
#include <functional>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Quorva::DebugModule::DebugWindows {

class InputHandler final : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
 public:
  bool pointerDown = false;
  std::function<void()> pointerUpAction;
  std::function<void()> pointerDownAction;

  template <class V>
  void Fields(V&) {}

  void SetPointerUpAction(std::function<void()> action) { pointerUpAction = std::move(action); }
  void SetPointerDownAction(std::function<void()> action) { pointerDownAction = std::move(action); }

  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;
};

}  // namespace Quorva::DebugModule::DebugWindows
