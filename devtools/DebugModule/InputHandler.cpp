/*
 * Turns pointer events into two optional actions; pointerDown ties them together, so a lift with
 * no press recorded before it runs nothing.
 */
#include "devtools/DebugModule/InputHandler.h"

#include "engine/core/Registry.h"

namespace Quorva::DebugModule::DebugWindows {

ENGINE_REGISTER_COMPONENT_AS(InputHandler, "InputHandler");

void InputHandler::OnPointerDown(engine::PointerEventData&) {
  pointerDown = true;
  if (pointerDownAction) pointerDownAction();
}

void InputHandler::OnPointerUp(engine::PointerEventData&) {
  if (!pointerDown) return;
  pointerDown = false;
  if (pointerUpAction) pointerUpAction();
}

}  // namespace Quorva::DebugModule::DebugWindows
