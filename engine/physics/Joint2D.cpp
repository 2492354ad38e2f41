#include "engine/physics/Joint2D.h"

#include <box2d/box2d.h>

#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(HingeJoint2D);
ENGINE_REGISTER_COMPONENT(WheelJoint2D);
ENGINE_REGISTER_COMPONENT(SliderJoint2D);
ENGINE_REGISTER_COMPONENT(SpringJoint2D);

void Joint2D::OnEnable() { PhysicsWorld::Of(world()).AddJoint(*this); }

void Joint2D::OnDisable() {
  if (physics_) physics_->RemoveJoint(*this, false);
}

void Joint2D::OnDestroy() {
  if (physics_) physics_->RemoveJoint(*this, true);
}

void Joint2D::Rebuild() {
  if (physics_) physics_->JointChanged(*this);
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  wasConnected_ = false;
  Rebuild();
}

void Joint2D::SetEnableCollision(bool enable) {
  if (enable == enableCollision_) return;
  enableCollision_ = enable;
  Rebuild();
}

void Joint2D::SetAnchor(Vector2 anchor) {
  if (anchor == anchor_) return;
  anchor_ = anchor;
  Rebuild();
}

void Joint2D::SetConnectedAnchor(Vector2 anchor) {
  if (anchor == connectedAnchor_) return;
  connectedAnchor_ = anchor;
  Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  if (automatic == autoConfigureConnectedAnchor_) return;
  autoConfigureConnectedAnchor_ = automatic;
  if (automatic) Rebuild();
}

// ---------------------------------------------------------------- hinge

float HingeJoint2D::jointAngle() const {
  return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointSpeed() * kRad2Deg : 0.0f;
}

// ---------------------------------------------------------------- wheel

void WheelJoint2D::SetSuspension(JointSuspension2D suspension) {
  bool turned = suspension.angle != suspension_.angle;
  suspension_ = suspension;
  if (turned) Rebuild();
}

float WheelJoint2D::jointTranslation() const {
  return joint() ? static_cast<b2WheelJoint*>(joint())->GetJointTranslation() : 0.0f;
}

// ---------------------------------------------------------------- slider

void SliderJoint2D::SetAngle(float degrees) {
  if (degrees == angle_) return;
  angle_ = degrees;
  Rebuild();
}

void SliderJoint2D::SetAutoConfigureAngle(bool automatic) {
  if (automatic == autoConfigureAngle_) return;
  autoConfigureAngle_ = automatic;
  if (automatic) Rebuild();
}

float SliderJoint2D::jointTranslation() const {
  return joint() ? static_cast<b2PrismaticJoint*>(joint())->GetJointTranslation() : 0.0f;
}

// ---------------------------------------------------------------- spring

void SpringJoint2D::SetDistance(float metres) { distance_ = metres; }

void SpringJoint2D::SetAutoConfigureDistance(bool automatic) {
  if (automatic == autoConfigureDistance_) return;
  autoConfigureDistance_ = automatic;
  if (automatic) Rebuild();
}

void SpringJoint2D::SetFrequency(float hertz) { frequency_ = hertz; }
void SpringJoint2D::SetDampingRatio(float ratio) { dampingRatio_ = ratio; }

}  // namespace engine
