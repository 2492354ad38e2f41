#pragma once

#include <any>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Toggle.h"

class RateUsDoubleWindow;

/// One star: touched or slid onto, it lights itself and every star before it.
class RateUsPointers final : public engine::Component, public engine::PointerEnterHandler,
                             public engine::PointerDownHandler {
 public:
  /// This object's own toggle when none is set.
  engine::Ref<engine::Toggle> toggle;
  engine::Ref<RateUsDoubleWindow> rateWindow;

  template <class V>
  void Fields(V& v) {
    v("toggle", toggle);
  }

  void OnStart() override;
  void OnPointerEnter(engine::PointerEventData& event) override;
  void OnPointerDown(engine::PointerEventData& event) override;
};
