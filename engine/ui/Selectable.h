#pragma once
// The base of widgets the player presses: whether they can be used now, their pressed state, and
// the colour their target graphic takes in each state.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  /// Off: shown disabled, and touches on it do nothing (they still stop here).
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  /// The graphic that takes the state colours; its own object's graphic when none is set.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

  template <class V>
  void SelectableFields(V& v) {
    v("interactable", interactable);
    v("transition", transition);
    v("targetGraphic", targetGraphic);
    v("normalColor", normalColor);
    v("highlightedColor", highlightedColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
  }

  /// Interactable, and no canvas group above forbids it.
  bool IsInteractable() const;
  /// A finger is down on it and still over it, and it can be used.
  bool isPressed() const { return pointerDown_ && pointerInside_ && IsInteractable(); }
  State currentState() const;

  void OnEnable() override;
  void OnDisable() override;
  /// Keeps the state colour up to date (interactable may be switched any time).
  void OnLateFrame() override { UpdateVisual(); }
  int LateFramePriority() const override { return 1000; }

  void OnPointerDown(PointerEventData& event) override;
  void OnPointerUp(PointerEventData& event) override;
  void OnPointerEnter(PointerEventData& event) override;
  void OnPointerExit(PointerEventData& event) override;

 protected:
  void UpdateVisual();

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

}  // namespace engine

ENGINE_ENUM(engine::Selectable::Transition, None, ColorTint);
