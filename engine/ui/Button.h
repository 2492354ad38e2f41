#pragma once
// A button: a tap that lands and lifts on it raises onClick, when it is interactable.
#include <vector>

#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
 public:
  /// Listeners run in the order they were added; content calls (`onClickCalls`) run first.
  WidgetEvent<> onClick;
  std::vector<WidgetCall> onClickCalls;

  template <class V>
  void Fields(V& v) {
    SelectableFields(v);
    v("onClick", onClickCalls);
  }

  /// Clicks it as a tap would: only while it is active, enabled and interactable.
  void Click();

  void OnPointerClick(PointerEventData& event) override;
};

}  // namespace engine
