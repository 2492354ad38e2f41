#pragma once
// Hands the touches (and the mouse) that land on the wheel's picture to the wheel's drag-and-swipe
// operations, so that touches on the rest of the window leave the wheel alone.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class FortuneWheelTouch final : public engine::Component,
                                public engine::PointerDownHandler,
                                public engine::DragHandler,
                                public engine::PointerUpHandler {
 public:
  template <class V>
  void Fields(V&) {}

  void OnPointerDown(engine::PointerEventData& event) override;
  void OnDrag(engine::PointerEventData& event) override;
  void OnPointerUp(engine::PointerEventData& event) override;
};
