/*
 * A tap runs the calls in onClickCalls first, then whatever listens to onClick.
 */
#include "engine/ui/legacy/TapTrigger.h"

#include "engine/core/Registry.h"

namespace engine::legacy {

ENGINE_REGISTER_COMPONENT_AS(TapTrigger, "legacy.TapTrigger");

void TapTrigger::OnPointerClick(PointerEventData&) {
  RunWidgetCalls(onClickCalls, {});
  onClick.Raise();
}

}  // namespace engine::legacy
