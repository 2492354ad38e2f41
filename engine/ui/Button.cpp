/*
 * Turns a tap into the button's calls, the content's list first and the code's listeners after it.
 */
#include "engine/ui/Button.h"

#include "engine/core/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Button);

void Button::Click() {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  RunWidgetCalls(onClickCalls, {});
  onClick.Raise();
}

void Button::OnPointerClick(PointerEventData&) { Click(); }

}  // namespace engine
