#pragma once
// A scroll view: dragging moves its content inside the viewport, horizontally, vertically or
// both; the content keeps moving a little after a flick and never leaves the viewport's range
// (clamped), or springs back into it (elastic). The normalised position is 0 at the left / bottom
// end and 1 at the right / top end of that range.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetEvent.h"

namespace engine {

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  /// The visible part; this object's rectangle when none is set.
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Seconds an elastic overshoot takes to spring back, about.
  float elasticity = 0.1f;
  bool inertia = true;
  /// The share of the velocity left after one second.
  float decelerationRate = 0.135f;
  WidgetEvent<Vector2> onValueChanged;

  template <class V>
  void Fields(V& v) {
    v("content", content);
    v("viewport", viewport);
    v("horizontal", horizontal);
    v("vertical", vertical);
    v("movementType", movementType);
    v("elasticity", elasticity);
    v("inertia", inertia);
    v("decelerationRate", decelerationRate);
  }

  float horizontalNormalizedPosition() const;
  float verticalNormalizedPosition() const;
  void SetHorizontalNormalizedPosition(float value);
  void SetVerticalNormalizedPosition(float value);
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  void SetNormalizedPosition(Vector2 value);
  /// Canvas units per second the content moves by itself now.
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  bool dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnEndDrag(PointerEventData& event) override;
  void OnLateFrame() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vector2 min, max;
    Vector2 size() const { return max - min; }
  };
  RectTransform* View() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;
  /// How far the content must move to sit in range (zero when it does).
  Vector2 Offset(Vector2 delta) const;
  float Normalized(int axis) const;
  void SetNormalized(int axis, float value);
  void MoveContent(Vector2 delta);
  Vector2 ViewPoint(Vector2 screen) const;

  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 velocity_;
  Vector2 previousPosition_;
  bool havePrevious_ = false;
  Vector2 lastNormalized_{-1, -1};
};

}  // namespace engine

ENGINE_ENUM(engine::ScrollRect::MovementType, Unrestricted, Elastic, Clamped);
