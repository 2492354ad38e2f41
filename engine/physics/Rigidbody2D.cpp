/*
 * Keeps a body's settings and passes changes on to the physics. Setters store the value first,
 * then apply it where Live has a physics world or a Box2D body; the PhysicsWorld methods mostly
 * get just the component, so the stored value must be up to date by then.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Registry.h"
#include "engine/physics/Box2DGlue.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Rigidbody2D);

// Live is only declared in the header, and the unique_ptr needs the full type to make and delete
// it, so constructor and destructor are defined here.
Rigidbody2D::Rigidbody2D() : live_(std::make_unique<Live>()) {}
Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() { PhysicsWorld::Of(world()).EnableBody(*this); }

void Rigidbody2D::OnDisable() {
  if (live_->physics) live_->physics->DisableBody(*this);
}

void Rigidbody2D::OnDestroy() {
  if (live_->physics) live_->physics->DestroyBody(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (type == bodyType_) return;
  bodyType_ = type;
  if (live_->physics) live_->physics->ApplyBodyType(*this);
}

void Rigidbody2D::SetMass(float kilograms) {
  if (kilograms == mass_) return;
  mass_ = kilograms;
  live_->massDirty = true;
  if (live_->physics) live_->physics->BodyMassChanged(*this);
  if (live_->body) live_->body->SetAwake(true);
}

float Rigidbody2D::inertia() const {
  const b2Body* body = live_->body;
  if (!body) return 0;
  // Box2D's inertia is about the body origin; take the centre of mass's share out.
  b2MassData data;
  body->GetMassData(&data);
  // With I = 1.5, mass 2 and the centre at (0.5, 0) this gives 1.5 - 2 * 0.25 = 1.
  return data.I - data.mass * b2Dot(data.center, data.center);
}

// The stored velocity is what was last set, not what the simulation made of it, so a live body
// answers first.
Vector2 Rigidbody2D::velocity() const { return live_->body ? FromB2(live_->body->GetLinearVelocity()) : velocity_; }

void Rigidbody2D::SetVelocity(Vector2 v) {
  velocity_ = v;
  if (live_->body) live_->body->SetLinearVelocity(ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
  return live_->body ? live_->body->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  if (live_->body) live_->body->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (b2Body* body = live_->body) {
    body->SetGravityScale(scale);
    // Box2D does not wake a body for a new gravity scale; asleep, it would stay where it is.
    body->SetAwake(true);
  }
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  b2Body* body = live_->body;
  // Without an enabled body the push is dropped, not kept for later.
  if (!body || !body->IsEnabled()) return;
  if (mode == ForceMode2D::Impulse) body->ApplyLinearImpulseToCenter(ToB2(force), true);
  else body->ApplyForceToCenter(ToB2(force), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  b2Body* body = live_->body;
  if (!body || !body->IsEnabled()) return;
  if (mode == ForceMode2D::Impulse) body->ApplyAngularImpulse(torque, true);
  else body->ApplyTorque(torque, true);
}

void Rigidbody2D::SetSimulated(bool simulated) {
  simulated_ = simulated;
  // A disabled component only remembers the value, so that setting it cannot switch its body on.
  if (live_->physics && isActiveAndEnabled()) live_->physics->ApplySimulated(*this, simulated);
}

void Rigidbody2D::SetConstraints(RigidbodyConstraints2D constraints) {
  constraints_ = constraints;
  if (live_->physics) live_->physics->ApplyConstraints(*this);
}

}  // namespace engine
