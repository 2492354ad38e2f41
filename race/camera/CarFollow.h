#pragma once
// The race camera. CarFollow keeps the player car in view: a look-ahead that grows with speed, a
// vertical dead band in which the camera's height stays put, a zoom that opens up when the car is
// fast or high in the air, and a shake when an opponent is killed or a rocket hits the player.
// It runs after the frame's updates (and before the backdrop, which follows the camera); while the
// time scale is 0 it does not move.
#include "core/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "race/camera/CameraShake.h"
#include "race/camera/FollowSystem.h"

class CarFollow : public FollowSystem {
 public:
  engine::Ref<engine::Transform> car;
  Offset offset;
  Zoom zoom;

  /// The scene's CarFollow (nullptr when there is none).
  static CarFollow* instance();

  /// Shakes on every kill the race reports; binds both tools to `car` and the main camera and
  /// switches them on.
  void StartFollow();
  /// One shake of the view.
  void Shake();
  /// Switches both tools off; the camera stays where it is.
  void StopFollow();

  void OnLateFrame() override;
  int LateFramePriority() const override { return 0; }

  template <class V>
  void Fields(V& v) {
    v("car", car);
    v("offset", offset);
    v("zoom", zoom);
  }

 private:
  static SceneInstance<CarFollow> _instance;
};
