/*
 * Moves a tween's factor along each frame and hands the eased share to the derived class. OnFrame
 * uses up the delay, steps the factor by direction and style, then goes through Sample, which
 * clamps and stores it. A one-time tween ends in Finish.
 */
#include "engine/ui/legacy/Tween.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/AnimationClip.h"

namespace engine::legacy {

ENGINE_REGISTER_COMPONENT_AS(TweenPosition, "legacy.TweenPosition");
ENGINE_REGISTER_COMPONENT_AS(TweenScale, "legacy.TweenScale");
ENGINE_REGISTER_COMPONENT_AS(TweenAlpha, "legacy.TweenAlpha");

void Tween::Play(bool forward) {
  direction_ = forward ? 1 : -1;
  SetEnabled(true);
}

void Tween::ResetToBeginning() {
  factor_ = direction_ > 0 ? 0.0f : 1.0f;
  delayLeft_ = delay;
  Sample(factor_);
}

void Tween::Sample(float factor) {
  factor_ = Mathf::Clamp01(factor);
  Apply(Evaluate(method, factor_));
}

void Tween::OnEnable() {
  // A finished tween that is started again runs from its beginning.
  if ((direction_ > 0 && factor_ >= 1) || (direction_ < 0 && factor_ <= 0)) {
    factor_ = direction_ > 0 ? 0.0f : 1.0f;
    delayLeft_ = delay;
  }
}

void Tween::OnFrame() {
  float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
  if (delayLeft_ > 0) {
    delayLeft_ -= dt;
    if (delayLeft_ > 0) return;
    // Time past the end of the delay counts as motion: 0.02 left and a dt of 0.05 leave 0.03 to
    // play.
    dt = -delayLeft_;
    delayLeft_ = 0;
  }
  float step = duration > 0 ? dt / duration : 1.0f;
  float f = factor_ + step * static_cast<float>(direction_);
  if (style == Style::Loop) {
    // Wraps both ways: 1.2 becomes 0.2, and in reverse -0.2 becomes 0.8.
    f -= std::floor(f);
  } else if (style == Style::PingPong) {
    if (f > 1) {
      f = 2 - f;
      direction_ = -1;
    } else if (f < 0) {
      f = -f;
      direction_ = 1;
    }
  }
  if (style == Style::Once && (f >= 1 || f <= 0)) {
    Sample(f >= 1 ? 1.0f : 0.0f);
    Finish();
    return;
  }
  Sample(f);
}

void Tween::Finish() {
  // Switched off before the callbacks run, so one that plays the tween again leaves it enabled.
  SetEnabled(false);
  onFinished.Run();
}

float TweenAlpha::Current() const { return ObjectAlpha(object()); }
void TweenAlpha::Set(float alpha) { SetObjectAlpha(object(), alpha); }

}  // namespace engine::legacy
