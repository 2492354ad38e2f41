#pragma once
// A plain follower: the camera chases its target every physics step and keeps inside the
// terrain's horizontal extent, its view's lower edge at or above height 0.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

class CameraFollow2D : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  /// Smoothing rate; the default lands on the target at once.
  float delay = 10000;
  /// How far behind the target the camera stays along z.
  float distance = 40;
  float maxX = 0;
  float minX = 0;
  float height = 0;
  float width = 0;
  engine::Ref<engine::Camera> cam;

  void OnStart() override;
  void OnPhysicsStep() override;

  template <class V>
  void Fields(V& v) {
    v("target", target);
    v("delay", delay);
    v("distance", distance);
  }
};
