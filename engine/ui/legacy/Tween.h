#pragma once
// The older toolkit's tweens: a value moves from `from` to `to` over `duration` seconds after
// `delay`, eased by `method`, once (the tween then switches itself off and runs onFinished), in a
// loop, or back and forth. They run on real time unless told to follow the time scale. Enabling a
// tween runs it; PlayForward and PlayReverse set its direction.
//
//   legacy::TweenScale::Begin(target, 0.05f, {1.1f, 1.1f, 1})->method = Ease::EaseInOut;
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Easing.h"
#include "engine/ui/legacy/FinishList.h"

namespace engine::legacy {

class Tween : public Component {
 public:
  enum class Style { Once, Loop, PingPong };

  Ease method = Ease::Linear;
  Style style = Style::Once;
  float duration = 1;
  float delay = 0;
  /// Runs while the time scale is 0 (the toolkit's habit).
  bool ignoreTimeScale = true;
  FinishList onFinished;

  template <class V>
  void TweenFields(V& v) {
    v("method", method);
    v("style", style);
    v("duration", duration);
    v("delay", delay);
    v("ignoreTimeScale", ignoreTimeScale);
  }

  /// How far along it is, 0..1 (before easing).
  float tweenFactor() const { return factor_; }
  bool forward() const { return direction_ > 0; }
  void PlayForward() { Play(true); }
  void PlayReverse() { Play(false); }
  void Play(bool forward);
  void Toggle() { Play(!forward()); }
  /// Back to the start of its direction (from for forward, to for reverse), the delay waiting again.
  void ResetToBeginning();
  /// Puts the value at a factor (0 = from, 1 = to), eased.
  void Sample(float factor);

  void OnEnable() override;
  void OnFrame() override;

 protected:
  /// Sets the value for an eased share of the way (0 = from, 1 = to).
  virtual void Apply(float eased) = 0;
  /// Starts a tween made by Begin (which has set its values) from its beginning.
  template <class T>
  static T* Start(SceneObject& object, float duration) {
    T* tween = object.GetOrAddComponent<T>();
    tween->duration = duration;
    tween->factor_ = 0;
    tween->direction_ = 1;
    tween->delayLeft_ = tween->delay;
    if (duration <= 0) {
      tween->Sample(1);
      tween->SetEnabled(false);
    } else {
      tween->SetEnabled(true);
    }
    return tween;
  }

 private:
  void Finish();
  float factor_ = 0;
  int direction_ = 1;
  float delayLeft_ = 0;
};

/// A tween of one value of its object, from `from` to `to`.
template <class Value>
class ValueTween : public Tween {
 public:
  Value from{};
  Value to{};
  template <class V>
  void Fields(V& v) {
    TweenFields(v);
    v("from", from);
    v("to", to);
  }

 protected:
  /// Sets up a tween from the object's present value to `target` (the derived Begin).
  template <class T>
  static T* BeginAt(SceneObject& object, float duration, Value target) {
    T* tween = object.GetOrAddComponent<T>();
    tween->from = static_cast<ValueTween*>(tween)->Current();
    tween->to = target;
    return Start<T>(object, duration);
  }
  virtual Value Current() const = 0;
  virtual void Set(Value value) = 0;
  void Apply(float eased) override { Set(from + (to - from) * eased); }
};

/// Tweens the object's local position.
class TweenPosition : public ValueTween<Vector3> {
 public:
  static TweenPosition* Begin(SceneObject& object, float duration, Vector3 to) {
    return BeginAt<TweenPosition>(object, duration, to);
  }

 protected:
  Vector3 Current() const override { return transform().localPosition(); }
  void Set(Vector3 v) override { transform().SetLocalPosition(v); }
};

/// Tweens the object's local scale.
class TweenScale : public ValueTween<Vector3> {
 public:
  TweenScale() { from = to = {1, 1, 1}; }
  static TweenScale* Begin(SceneObject& object, float duration, Vector3 to) {
    return BeginAt<TweenScale>(object, duration, to);
  }

 protected:
  Vector3 Current() const override { return transform().localScale(); }
  void Set(Vector3 v) override { transform().SetLocalScale(v); }
};

/// Tweens the alpha of a panel, an older-toolkit widget, a canvas group or the graphics on its object.
class TweenAlpha : public ValueTween<float> {
 public:
  TweenAlpha() { from = to = 1; }
  static TweenAlpha* Begin(SceneObject& object, float duration, float to) {
    return BeginAt<TweenAlpha>(object, duration, to);
  }

 protected:
  float Current() const override;
  void Set(float alpha) override;
};

}  // namespace engine::legacy

ENGINE_ENUM(engine::legacy::Tween::Style, Once, Loop, PingPong);
