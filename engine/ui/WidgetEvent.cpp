#include "engine/ui/WidgetEvent.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

void RunWidgetCalls(const std::vector<WidgetCall>& calls, const std::any& value) {
  // A copy: a call may change the widget that holds the list.
  std::vector<WidgetCall> copy = calls;
  for (const WidgetCall& call : copy) {
    SceneObject* target = call.target.get();
    if (!target) continue;
    std::any argument = call.argument.empty() ? value : std::any(call.argument);
    if (!target->SendMessage(call.message, argument))
      Log::Warning("widget call: no component of \"" + target->name() + "\" answers \"" + call.message + "\"");
  }
}

}  // namespace engine
