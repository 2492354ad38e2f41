#pragma once
// The base of widgets that draw: a colour, whether touches stop on it, and the tint that buttons
// and toggles lay over it (kept apart from the colour, which belongs to the game).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Canvas;
class RectTransform;
class UiDrawList;
struct UiDrawState;

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Whether a touch on it stops here (and goes to it and its parents).
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  /// The root canvas it is drawn on, or nullptr when it hangs under none.
  Canvas* canvas() const;

  /// The colour laid over by selectables (pressed, disabled ...); white when none.
  Color tint() const { return tint_; }
  void SetTint(Color tint) { tint_ = tint; }
  /// The colour drawn: the colour times the tint (before canvas-group alpha).
  Color drawnColor() const;
  void SetAlpha(float a) { color.a = a; }

  /// Whether a world point of its canvas falls on it (its rectangle by default).
  virtual bool HitTest(Vector2 worldPoint) const;
  /// Adds what it draws; the draw pass calls it in hierarchy order.
  virtual void Draw(UiDrawList& list, const UiDrawState& state) const = 0;
  /// Starts loading the pictures Draw will need off the frame path (Sprite::Prefetch).
  virtual void Prefetch() const {}

 private:
  Color tint_ = Color::White();
};

}  // namespace engine
