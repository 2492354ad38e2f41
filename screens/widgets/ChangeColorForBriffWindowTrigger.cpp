#include "screens/widgets/ChangeColorForBriffWindowTrigger.h"

#include "core/progress/ProgressManager.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "screens/widgets/ChangeColorForBriffWindow.h"

ENGINE_REGISTER_COMPONENT(ChangeColorForBriffWindowTrigger);

void ChangeColorForBriffWindowTrigger::OnCreate() { Images = object().GetComponent<engine::UiImage>(); }

// The window may start before its triggers were created; take the image again to be sure.
void ChangeColorForBriffWindowTrigger::OnStart() {
  if (!Images) Images = object().GetComponent<engine::UiImage>();
}
