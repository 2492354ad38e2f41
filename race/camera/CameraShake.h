#pragma once
// Our camera shake: one short, fading jolt of the cameras in its list at a time. The jolt is laid
// over the camera's position after the followers have placed it and taken off again at the start
// of the next frame, so followers never see their own camera shaken. While the time scale is 0
// the view stays still.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"

class CameraShake : public engine::Component {
 public:
  /// Largest displacement, world units.
  float amplitude = 0.35f;
  /// Seconds of scaled time a shake lasts; it fades out linearly.
  float duration = 0.4f;
  /// Wobbles per second.
  float frequency = 22.0f;
  std::vector<engine::Ref<engine::Camera>> cameras;

  /// Starts a shake (a running one starts over).
  void Shake();
  bool shaking() const { return remaining_ > 0; }
  /// The displacement currently laid over the cameras.
  engine::Vector2 applied() const { return applied_; }

  void OnFrame() override;
  void OnLateFrame() override;
  /// After the race camera has placed the view.
  int LateFramePriority() const override { return 50; }

  template <class V>
  void Fields(V& v) {
    v("amplitude", amplitude);
    v("duration", duration);
    v("frequency", frequency);
  }

 private:
  void Move(engine::Vector2 delta);
  float remaining_ = 0;
  float elapsed_ = 0;
  engine::Vector2 applied_{};
};
