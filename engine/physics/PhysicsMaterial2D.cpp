#include "engine/physics/PhysicsMaterial2D.h"

namespace engine {

void PhysicsMaterial2D::SetFriction(float friction) {
  if (friction == friction_) return;
  friction_ = friction;
  ++version_;
}

void PhysicsMaterial2D::SetBounciness(float bounciness) {
  if (bounciness == bounciness_) return;
  bounciness_ = bounciness;
  ++version_;
}

}  // namespace engine
