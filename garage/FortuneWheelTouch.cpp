/*
 * Forwards press, drag and release to the FortuneBase found through this object's parents. The
 * wheel is looked up again for each event, so no pointer is held, and without a wheel the event is
 * ignored.
 */
#include "garage/FortuneWheelTouch.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "garage/FortuneBase.h"

ENGINE_REGISTER_COMPONENT(FortuneWheelTouch);

void FortuneWheelTouch::OnPointerDown(engine::PointerEventData& event) {
  if (FortuneBase* wheel = object().GetComponentInParent<FortuneBase>()) wheel->TouchBegin(event);
}

void FortuneWheelTouch::OnDrag(engine::PointerEventData& event) {
  if (FortuneBase* wheel = object().GetComponentInParent<FortuneBase>()) wheel->TouchMove(event);
}

void FortuneWheelTouch::OnPointerUp(engine::PointerEventData& event) {
  if (FortuneBase* wheel = object().GetComponentInParent<FortuneBase>()) wheel->TouchEnd(event);
}
