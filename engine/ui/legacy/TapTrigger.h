#pragma once
// The older toolkit's tap trigger: put on an object with a collider, it raises onPress(true) when
// a touch lands on it, onPress(false) when that touch lifts, and onClick for a tap (landing and
// lifting on it without a drag taking it away).
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/WidgetEvent.h"

namespace engine::legacy {

class TapTrigger : public Component, public PointerDownHandler, public PointerUpHandler, public PointerClickHandler {
 public:
  WidgetEvent<> onClick;
  WidgetEvent<bool> onPress;
  std::vector<WidgetCall> onClickCalls;

  template <class V>
  void Fields(V& v) {
    v("onClick", onClickCalls);
  }

  void OnPointerDown(PointerEventData&) override { onPress.Raise(true); }
  void OnPointerUp(PointerEventData&) override { onPress.Raise(false); }
  void OnPointerClick(PointerEventData&) override;
};

}  // namespace engine::legacy
