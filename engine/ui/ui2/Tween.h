#pragma once
// The older toolkit's tweens: a value moves from `from` to `to` over `duration` seconds after
// `delay`, eased by `method`, once (the tween then switches itself off and runs onFinished), in a
// loop, or back and forth. They run on real time unless told to follow the time scale. Enabling a
// tween runs it; PlayForward and PlayReverse set its direction.
//
//   ui2::TweenScale::Begin(target, 0.05f, {1.1f, 1.1f, 1})->method = Ease::EaseInOut;
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Easing.h"
#include "engine/ui/ui2/FinishList.h"

namespace engine::ui2 {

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
  /// Sets up a tween made by Begin: from the present value to `to` (done by the derived Begin).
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

class TweenPosition : public Tween {
 public:
  Vector3 from{};
  Vector3 to{};
  template <class V>
  void Fields(V& v) {
    TweenFields(v);
    v("from", from);
    v("to", to);
  }
  /// Tweens the object's local position from where it is to `to`.
  static TweenPosition* Begin(SceneObject& object, float duration, Vector3 to);

 protected:
  void Apply(float eased) override;
};

class TweenScale : public Tween {
 public:
  Vector3 from{1, 1, 1};
  Vector3 to{1, 1, 1};
  template <class V>
  void Fields(V& v) {
    TweenFields(v);
    v("from", from);
    v("to", to);
  }
  static TweenScale* Begin(SceneObject& object, float duration, Vector3 to);

 protected:
  void Apply(float eased) override;
};

/// Tweens the alpha of a panel, an older-toolkit widget, a canvas group or the graphics on its object.
class TweenAlpha : public Tween {
 public:
  float from = 1;
  float to = 1;
  template <class V>
  void Fields(V& v) {
    TweenFields(v);
    v("from", from);
    v("to", to);
  }
  static TweenAlpha* Begin(SceneObject& object, float duration, float to);

 protected:
  void Apply(float eased) override;
};

}  // namespace engine::ui2

ENGINE_ENUM(engine::ui2::Tween::Style, Once, Loop, PingPong);
