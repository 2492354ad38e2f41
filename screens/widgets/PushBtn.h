#pragma once
// The button sound: a click on its object plays "btn_push".
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class PushBtn final : public engine::Component, public engine::PointerClickHandler {
 public:
  template <class V>
  void Fields(V&) {}

  void OnClick();
  void OnPointerClick(engine::PointerEventData&) override { OnClick(); }
};
