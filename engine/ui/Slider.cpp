/*
 * Keeps a number within the slider's limits and places the fill and handle to match it. Setters
 * and pointer input both end in Set, which clamps, stores, moves the visuals and then notifies;
 * pointer input gets there by way of SetFromPointer and SetNormalizedValue. The limits are public
 * fields that can change without a call, so reading the value clamps it again.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Slider);

namespace {
bool Reversed(Slider::Direction d) { return d == Slider::Direction::RightToLeft || d == Slider::Direction::TopToBottom; }
bool Vertical(Slider::Direction d) { return d == Slider::Direction::BottomToTop || d == Slider::Direction::TopToBottom; }
}  // namespace

// The limits may stand in either order here, while normalizedValue keeps their order: with
// minValue 10 and maxValue 0, the value 10 lies at the start of the track.
float Slider::Clamp(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::value() const { return Clamp(value_); }
void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::normalizedValue() const {
  // Equal limits leave no span to divide by, so the slider shows as empty.
  if (minValue == maxValue) return 0;
  return Mathf::InverseLerp(minValue, maxValue, value());
}

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::LerpUnclamped(minValue, maxValue, Mathf::Clamp01(t))); }

void Slider::Set(float v, bool notify) {
  float clamped = Clamp(v);
  // Compared with the stored number, not with value(). If 5 is stored and maxValue drops to 3,
  // SetValue(3) still counts as a change and notifies.
  bool changed = clamped != value_;
  value_ = clamped;
  // The value and the visuals are settled before the callbacks, so a listener that reads the
  // slider finds the new state.
  UpdateVisuals();
  if (changed && notify) {
    RunWidgetCalls(onValueChangedCalls, std::any(clamped));
    onValueChanged.Raise(clamped);
  }
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // A value loaded from content may lie outside the limits; it is brought inside without
  // notifying.
  value_ = Clamp(value_);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  float t = normalizedValue();
  int axis = Vertical(direction) ? 1 : 0;
  auto set = [axis](Vector2 v, float value) {
    (axis ? v.y : v.x) = value;
    return v;
  };
  if (RectTransform* fill = fillRect.get()) {
    Vector2 aMin = fill->anchorMin(), aMax = fill->anchorMax();
    // The fill stays attached to the edge where the direction starts. At t = 0.25 a reversed fill
    // spans the anchors 0.75 to 1, a forward one 0 to 0.25.
    if (Reversed(direction)) {
      aMin = set(aMin, 1 - t);
      aMax = set(aMax, 1);
    } else {
      aMin = set(aMin, 0);
      aMax = set(aMax, t);
    }
    fill->SetAnchorMin(aMin);
    fill->SetAnchorMax(aMax);
  }
  if (RectTransform* handle = handleRect.get()) {
    float at = Reversed(direction) ? 1 - t : t;
    handle->SetAnchorMin(set(handle->anchorMin(), at));
    handle->SetAnchorMax(set(handle->anchorMax(), at));
  }
}

void Slider::SetFromPointer(const PointerEventData& event) {
  RectTransform* track = nullptr;
  // The handle's parent is preferred as the track, then the fill's parent, then the slider's own
  // rectangle.
  if (RectTransform* h = handleRect.get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.get()) track = f->parentRect();
  if (!track) track = RectTransform::Of(&transform());
  if (!track) return;
  Canvas* canvas = Canvas::Find(*track);
  Vector2 world = canvas ? canvas->ScreenToWorld(event.position) : event.position;
  Vector2 local = track->WorldToLocal(world);
  Rect r = track->rect();
  // With r.x = -50, a width of 200 and local.x = 30, t is 80 / 200 = 0.4, or 0.6 once reversed. A
  // track without length skips the division.
  float t = Vertical(direction) ? (r.height > 0 ? (local.y - r.y) / r.height : 0)
                                : (r.width > 0 ? (local.x - r.x) / r.width : 0);
  if (Reversed(direction)) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (IsInteractable()) SetFromPointer(event);
}

void Slider::OnDrag(PointerEventData& event) {
  if (IsInteractable()) SetFromPointer(event);
}

}  // namespace engine
