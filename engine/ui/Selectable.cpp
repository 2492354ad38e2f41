/*
 * Derives a widget's state from two pointer flags and whether it may be used, and tints its
 * graphic to match. The pointer handlers update the flags and then call UpdateVisual, which works
 * the state out anew.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && GroupState::Of(object()).interactable; }

Selectable::State Selectable::currentState() const {
  // Disabled wins over the pointer flags. A press held outside the widget shows as Normal and
  // turns Pressed again when the pointer returns.
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_ && pointerInside_) return State::Pressed;
  if (pointerInside_) return State::Highlighted;
  return State::Normal;
}

void Selectable::OnEnable() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  UpdateVisual();
}

void Selectable::OnDisable() {
  // Forgets an unfinished press, so it does not show when the widget is enabled again.
  pointerDown_ = pointerInside_ = false;
  if (Graphic* g = targetGraphic.get(); g && transition == Transition::ColorTint) g->SetTint(Color::White());
}

void Selectable::UpdateVisual() {
  Graphic* g = targetGraphic.get();
  if (!g || transition != Transition::ColorTint) return;
  switch (currentState()) {
    case State::Normal: g->SetTint(normalColor); break;
    case State::Highlighted: g->SetTint(highlightedColor); break;
    case State::Pressed: g->SetTint(pressedColor); break;
    case State::Disabled: g->SetTint(disabledColor); break;
  }
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pointerDown_ = true;
  UpdateVisual();
}

// Does not ask whether the widget is interactable, so a press is cleared even if it was disabled
// meanwhile.
void Selectable::OnPointerUp(PointerEventData&) {
  pointerDown_ = false;
  UpdateVisual();
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointerInside_ = true;
  UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointerInside_ = false;
  UpdateVisual();
}

}  // namespace engine
