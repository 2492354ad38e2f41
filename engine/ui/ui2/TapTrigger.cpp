/*
 * A tap runs the calls in onClickCalls first, then whatever listens to onClick.
 */
#include "engine/ui/ui2/TapTrigger.h"

#include "engine/core/Registry.h"

namespace engine::ui2 {

ENGINE_REGISTER_COMPONENT_AS(TapTrigger, "ui2.TapTrigger");

void TapTrigger::OnPointerClick(PointerEventData&) {
  RunWidgetCalls(onClickCalls, {});
  onClick.Raise();
}

}  // namespace engine::ui2
