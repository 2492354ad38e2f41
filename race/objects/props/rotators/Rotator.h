#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Joint2D.h"

/// A pendulum: reverses its hinge's motor when it swings `dx` past its start angle. Angles are
/// compared as reported, 0 to 360, without unwrapping.
class Rotator : public engine::Component {
 public:
  float dx = 30;
  float motorSpeed = 20;
  float startAngle = 0;
  float NextAngle = 0;
  bool isLeft = false;
  engine::Ref<engine::HingeJoint2D> joint;
  engine::JointMotor2D motor;

  void CalculateNextAngle();
  void OnStart() override;
  void OnFrame() override;
  template <class V>
  void Fields(V& v) {
    v("dx", dx);
    v("motorSpeed", motorSpeed);
    v("isLeft", isLeft);
  }
};
