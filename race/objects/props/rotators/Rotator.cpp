/*
 * Swings a hinge back and forth by negating its motor speed at two limits around the starting
 * angle. OnStart records that angle and copies the hinge's motor, and OnFrame edits the copy and
 * hands it back on each reversal.
 */
#include "race/objects/props/rotators/Rotator.h"

#include <cmath>

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(Rotator);

namespace {
float ReportedAngle(const engine::Transform& t) {
  // fmod keeps the sign of its input, so -30 stays -30 here and becomes 330 below.
  float a = std::fmod(t.rotation(), 360.0f);
  return a < 0 ? a + 360 : a;
}
}  // namespace

void Rotator::CalculateNextAngle() {
  NextAngle -= dx;
  if (NextAngle < 0) NextAngle += 360;
  if (NextAngle < 3) NextAngle = 359;
}

void Rotator::OnStart() {
  startAngle = ReportedAngle(transform());
  joint = GetComponent<engine::HingeJoint2D>();
  if (engine::HingeJoint2D* j = joint.get()) motor = j->motor();
  motor.motorSpeed = motorSpeed;
}

void Rotator::OnFrame() {
  const float angle = ReportedAngle(transform());
  // `isLeft` selects which limit counts, so being past one limit does not reverse the motor again
  // every frame. Starting at 90 with `dx` 30, it reverses below 60, then above 120.
  if ((!isLeft && angle < startAngle - dx) || (isLeft && angle > startAngle + dx)) {
    isLeft = !isLeft;
    motor.motorSpeed = -motor.motorSpeed;
    if (engine::HingeJoint2D* j = joint.get()) j->SetMotor(motor);
  }
}
