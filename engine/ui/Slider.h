#pragma once
// A slider: a value between a minimum and a maximum, shown by a fill rectangle and a handle,
// set by pressing or dragging along it.
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class Slider : public Selectable, public DragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  /// The fill grows from the start edge to the value; the handle sits at the value. Both hang on
  /// their parents' rectangles, which are the slider's track.
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  WidgetEvent<float> onValueChanged;
  std::vector<WidgetCall> onValueChangedCalls;

  template <class V>
  void Fields(V& v) {
    SelectableFields(v);
    v("fillRect", fillRect);
    v("handleRect", handleRect);
    v("direction", direction);
    v("minValue", minValue);
    v("maxValue", maxValue);
    v("wholeNumbers", wholeNumbers);
    v("value", value_);
    v("onValueChanged", onValueChangedCalls);
  }

  float value() const;
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float t);

  void OnEnable() override;
  void OnPointerDown(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;

 private:
  void Set(float value, bool notify);
  float Clamp(float value) const;
  void UpdateVisuals();
  void SetFromPointer(const PointerEventData& event);
  float value_ = 0;
};

}  // namespace engine

ENGINE_ENUM(engine::Slider::Direction, LeftToRight, RightToLeft, BottomToTop, TopToBottom);
