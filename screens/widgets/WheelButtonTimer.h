#pragma once
// The wheel-of-fortune button of the garage, the car selection and the level map: while a free or
// video spin is ready (or free spins are stored) its timer shows the localised "FREE" and the
// button's animator and glow are on; otherwise the timer counts down to the next spin as
// "HH:mm:ss" with both off.
//
//   WheelButtonTimer wheelButton;
//   wheelButton.Bind(btnFortune->object());      // once: "Art/Button" (animator) and "Art/glow"
//   wheelButton.Update(fortuneTimer.get());      // every frame
//
// Main thread only.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

class WheelButtonTimer {
 public:
  /// Finds the child "Art" of the button, the animator on its child "Button" and its child "glow".
  void Bind(engine::SceneObject& btnFortune);
  /// Refreshes the timer text, the animator and the glow.
  void Update(engine::UiText* fortuneTimer);
  /// Binds `btnFortune` (when there is one), then updates every frame for as long as the routine
  /// runs; the routine of a screen's component, ending with it.
  engine::Routine Run(engine::Button* btnFortune, engine::Ref<engine::UiText> fortuneTimer);

  /// Whether the button says "FREE": a spin is ready, or free spins are stored.
  static bool IsFree(int secondsToSpin, int freespins) { return secondsToSpin <= 0 || freespins > 0; }

 private:
  engine::Ref<engine::Animator> animator_;
  engine::Ref<engine::SceneObject> glow_;
};
