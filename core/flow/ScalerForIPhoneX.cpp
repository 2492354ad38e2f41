/*
 * Adds the configured offset once, at start, to the anchored position of the target's rect
 * transform; the platform check comes first, and as it answers false, nothing moves.
 */
#include "core/flow/ScalerForIPhoneX.h"

#include "core/flow/Utilities.h"
#include "engine/core/Registry.h"
#include "engine/ui/RectTransform.h"

ENGINE_REGISTER_COMPONENT(ScalerForIPhoneX);

void ScalerForIPhoneX::OnStart() {
  if (!ThisPlatform::IsIphoneX()) return;
  if (!ObjectForChangePosition) ObjectForChangePosition = &object();
  auto* rect = dynamic_cast<engine::RectTransform*>(&ObjectForChangePosition->transform());
  if (!rect) return;
  const engine::Vector2 at = rect->anchoredPosition();
  rect->SetAnchoredPosition({at.x + position.x, at.y + position.y});
}
