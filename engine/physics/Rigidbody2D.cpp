#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/Registry.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D);

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(world()).EnableBody(*this); }

void Rigidbody2D::OnDisable() {
  if (physics_) physics_->DisableBody(*this);
}

void Rigidbody2D::OnDestroy() {
  if (physics_) physics_->DestroyBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (physics_) physics_->ApplyBodyType(*this);
}

void Rigidbody2D::SetMass(float kilograms) {
  if (kilograms == mass_) return;
  mass_ = kilograms;
  massDirty_ = true;
  if (body_) body_->SetAwake(true);
}

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return velocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

float Rigidbody2D::angularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) {
    body_->SetGravityScale(scale);
    body_->SetAwake(true);
  }
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (!body_ || !body_->IsEnabled()) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
  else body_->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (!body_ || !body_->IsEnabled()) return;
  if (mode == ForceMode2D::Impulse) body_->ApplyAngularImpulse(torque, true);
  else body_->ApplyTorque(torque, true);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  if (body_ && isActiveAndEnabled()) body_->SetEnabled(simulated);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  constraints_ = constraints;
  if (physics_) physics_->ApplyConstraints(*this);
}

}  // namespace engine
