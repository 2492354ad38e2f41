#include "engine/physics/Joint2D.h"

#include <cfloat>

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Box2DGlue.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(HingeJoint2D);
ENGINE_REGISTER_COMPONENT(WheelJoint2D);
ENGINE_REGISTER_COMPONENT(SliderJoint2D);
ENGINE_REGISTER_COMPONENT(SpringJoint2D);

namespace {

// Box2D 2.4 has no setter for a distance joint's anchors; set in place, the joint keeps its
// accumulated impulse, which a joint made anew would not have.
struct DistanceJointAnchors : b2DistanceJoint {
  static void Set(b2DistanceJoint& joint, b2Vec2 a, b2Vec2 b) {
    joint.*(&DistanceJointAnchors::m_localAnchorA) = a;
    joint.*(&DistanceJointAnchors::m_localAnchorB) = b;
  }
};

// The physics value of a frequency in hertz for the joint's two bodies.
void Stiffness(float hertz, float ratio, b2Joint& j, float& stiffness, float& damping) {
  stiffness = damping = 0;
  if (hertz > 0) b2LinearStiffness(stiffness, damping, hertz, ratio, j.GetBodyA(), j.GetBodyB());
}

b2Vec2 Direction(float degrees) { return {std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)}; }

}  // namespace

Joint2D::Joint2D() : live_(std::make_unique<Live>()) {}
Joint2D::~Joint2D() = default;

void Joint2D::OnEnable() { PhysicsWorld::Of(world()).AddJoint(*this); }

void Joint2D::OnDisable() {
  if (live_->physics) live_->physics->RemoveJoint(*this, false);
}

void Joint2D::OnDestroy() {
  if (live_->physics) live_->physics->RemoveJoint(*this, true);
}

void Joint2D::Rebuild() {
  if (live_->physics) live_->physics->JointChanged(*this);
}

void Joint2D::ValuesChanged() {
  if (live_->physics) live_->physics->JointValuesChanged(*this);
}

b2Joint* Joint2D::joint() const { return live_->joint; }

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  connectedBody_ = body;
  live_->wasConnected = false;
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
  AnchorsChanged();
}

void Joint2D::SetConnectedAnchor(Vector2 anchor) {
  if (anchor == connectedAnchor_) return;
  connectedAnchor_ = anchor;
  AnchorsChanged();
}

void Joint2D::AnchorsChanged() {
  // An automatic connected anchor is taken anew from the anchor when the joint is made.
  bool moved = !autoConfigureConnectedAnchor_ && live_->joint && !live_->needsBuild && MoveAnchors(*live_->joint);
  if (!moved) Rebuild();
}

void Joint2D::SetAutoConfigureConnectedAnchor(bool automatic) {
  if (automatic == autoConfigureConnectedAnchor_) return;
  autoConfigureConnectedAnchor_ = automatic;
  if (automatic) Rebuild();
}

void Joint2D::Release(b2World& world) {
  if (live_->joint) world.DestroyJoint(live_->joint);
  live_->joint = nullptr;
  live_->builtConnected = nullptr;
}

void Joint2D::Build(b2World& world, b2Body& fixed) {
  Live& live = *live_;
  Release(world);
  Rigidbody2D* own = object().GetComponent<Rigidbody2D>();
  Rigidbody2D* connected = connectedBody_.get();
  if (!own || !own->live().body) {
    if (!own) Log::Warning("joint on \"" + object().name() + "\" needs a Rigidbody2D on its object");
    live.needsBuild = own != nullptr;
    return;
  }
  if (!connected && live.wasConnected) {  // its connected body is gone: the joint lets go
    live.needsBuild = false;
    return;
  }
  if (connected && !connected->live().body) return;  // made once the connected body exists
  live.needsBuild = false;
  b2Body* a = connected ? connected->live().body : &fixed;
  b2Body* b = own->live().body;
  if (a == b) {
    Log::Error("joint on \"" + object().name() + "\" connects its body to itself");
    return;
  }
  // Between two bodies the physics does not move (a ghost's kinematic copy, a frame held static)
  // the solver has no mass to share out and writes poses that are not numbers: the joint holds
  // still and is made once one of its bodies is dynamic again.
  if (a->GetType() != b2_dynamicBody && b->GetType() != b2_dynamicBody) {
    live.needsBuild = true;
    return;
  }
  b2Vec2 worldAnchor = b->GetWorldPoint(ToB2(anchor_));
  if (autoConfigureConnectedAnchor_) connectedAnchor_ = FromB2(a->GetLocalPoint(worldAnchor));
  b2Joint* made = Make(world, {a, b, ToB2(connectedAnchor_), ToB2(anchor_), enableCollision_});
  if (!made) return;
  made->GetUserData().pointer = JointTag(this);
  live.joint = made;
  live.builtConnected = connected;
  live.wasConnected = connected != nullptr;
  fresh_ = true;
  live.tuneAgain = Tune();
}

bool Joint2D::SpringChanged(b2Joint& joint, float hertz, float ratio, GivenSpring& given) const {
  const GivenSpring now{hertz, ratio, joint.GetBodyA()->GetMass(), joint.GetBodyB()->GetMass()};
  if (!fresh_ && now == given) return false;
  given = now;
  return true;
}

namespace {

/// A spring's length and stiffness reach bodies at rest only once they are awake: Box2D's setters
/// for those leave them asleep.
void Wake(b2Joint& joint) {
  joint.GetBodyA()->SetAwake(true);
  joint.GetBodyB()->SetAwake(true);
}

}  // namespace

// Box2D's setters wake the bodies when a value differs, so only what changed is given (a value
// that is not a number differs from itself and is given each time, as before).
template <class B2Joint>
bool JointWithMotor2D::TuneMotor(B2Joint& joint, float speedScale) {
  if (!fresh_ && useMotor_ == givenUseMotor_ && motor_ == givenMotor_) return false;
  givenUseMotor_ = useMotor_;
  givenMotor_ = motor_;
  joint.EnableMotor(useMotor_);
  joint.SetMotorSpeed(motor_.motorSpeed * speedScale);
  if constexpr (std::is_same_v<B2Joint, b2PrismaticJoint>) joint.SetMaxMotorForce(motor_.maxMotorTorque);
  else joint.SetMaxMotorTorque(motor_.maxMotorTorque);
  return !(motor_ == givenMotor_);
}

template <class B2Joint>
bool JointWithLimits2D::TuneLimits(B2Joint& joint, float scale) {
  if (!fresh_ && useLimits_ == givenUseLimits_ && limits_ == givenLimits_) return false;
  givenUseLimits_ = useLimits_;
  givenLimits_ = limits_;
  joint.EnableLimit(useLimits_);
  joint.SetLimits(limits_.min * scale, std::max(limits_.min, limits_.max) * scale);
  return !(limits_ == givenLimits_);
}

// ---------------------------------------------------------------- hinge

b2Joint* HingeJoint2D::Make(b2World& world, const JointFrame& frame) {
  auto def = frame.Definition<b2RevoluteJointDef>();
  def.referenceAngle = frame.b->GetAngle() - frame.a->GetAngle();
  return world.CreateJoint(&def);
}

bool HingeJoint2D::Tune() {
  auto* r = static_cast<b2RevoluteJoint*>(joint());
  if (!r) return false;
  bool again = TuneMotor(*r, kDeg2Rad);
  again = TuneLimits(*r, kDeg2Rad) || again;
  fresh_ = false;
  return again;
}

float HingeJoint2D::jointAngle() const {
  return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  return joint() ? static_cast<b2RevoluteJoint*>(joint())->GetJointSpeed() * kRad2Deg : 0.0f;
}

// ---------------------------------------------------------------- wheel

b2Joint* WheelJoint2D::Make(b2World& world, const JointFrame& frame) {
  auto def = frame.Definition<b2WheelJointDef>();
  def.localAxisA = Direction(suspension_.angle);
  return world.CreateJoint(&def);
}

// The spring's stiffness follows the bodies' masses: the physics world asks again when they change.
bool WheelJoint2D::Tune() {
  auto* w = static_cast<b2WheelJoint*>(joint());
  if (!w) return false;
  bool again = TuneMotor(*w, kDeg2Rad);
  if (SpringChanged(*w, suspension_.frequency, suspension_.dampingRatio, givenSpring_)) {
    float stiffness, damping;
    Stiffness(suspension_.frequency, suspension_.dampingRatio, *w, stiffness, damping);
    w->SetStiffness(stiffness);
    w->SetDamping(damping);
    if (!fresh_) Wake(*w);
    again = again || !(givenSpring_ == givenSpring_);
  }
  fresh_ = false;
  return again;
}

void WheelJoint2D::SetSuspension(JointSuspension2D suspension) {
  bool turned = suspension.angle != suspension_.angle;
  suspension_ = suspension;
  if (turned) Rebuild();
  else ValuesChanged();
}

float WheelJoint2D::jointTranslation() const {
  return joint() ? static_cast<b2WheelJoint*>(joint())->GetJointTranslation() : 0.0f;
}

// ---------------------------------------------------------------- slider

b2Joint* SliderJoint2D::Make(b2World& world, const JointFrame& frame) {
  if (autoConfigureAngle_ && connectedBody()) {
    b2Vec2 d = frame.a->GetLocalPoint(frame.b->GetPosition());
    if (d.Length() > 1e-4f) angle_ = std::atan2(d.y, d.x) * kRad2Deg;
  }
  auto def = frame.Definition<b2PrismaticJointDef>();
  def.localAxisA = Direction(angle_);
  def.referenceAngle = frame.b->GetAngle() - frame.a->GetAngle();
  return world.CreateJoint(&def);
}

bool SliderJoint2D::Tune() {
  auto* p = static_cast<b2PrismaticJoint*>(joint());
  if (!p) return false;
  bool again = TuneMotor(*p, 1);
  again = TuneLimits(*p, 1) || again;
  fresh_ = false;
  return again;
}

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

b2Joint* SpringJoint2D::Make(b2World& world, const JointFrame& frame) {
  if (autoConfigureDistance_)
    distance_ = (frame.a->GetWorldPoint(frame.anchorA) - frame.b->GetWorldPoint(frame.anchorB)).Length();
  auto def = frame.Definition<b2DistanceJointDef>();
  def.length = std::max(distance_, b2_linearSlop);
  def.minLength = def.length;
  def.maxLength = def.length;
  givenLength_ = givenMin_ = givenMax_ = def.length;
  return world.CreateJoint(&def);
}

bool SpringJoint2D::MoveAnchors(b2Joint& joint) {
  if (autoConfigureDistance_) return false;  // the distance is taken anew when it is made
  DistanceJointAnchors::Set(static_cast<b2DistanceJoint&>(joint), ToB2(connectedAnchor()), ToB2(anchor()));
  Wake(joint);
  return true;
}

bool SpringJoint2D::Tune() {
  auto* d = static_cast<b2DistanceJoint*>(joint());
  if (!d) return false;
  bool again = false;
  float length = std::max(distance_, b2_linearSlop);
  // A spring pushes and pulls; frequency 0 is a rod.
  float min = frequency_ > 0 ? 0.0f : length, max = frequency_ > 0 ? FLT_MAX : length;
  if (length != givenLength_ || min != givenMin_ || max != givenMax_) {
    // Each bound is clamped by the other as it is now: open them first.
    d->SetLength(length);
    d->SetMinLength(0);
    d->SetMaxLength(max);
    d->SetMinLength(min);
    givenLength_ = length;
    givenMin_ = min;
    givenMax_ = max;
    again = length != length;
    if (!fresh_) Wake(*d);
  }
  if (SpringChanged(*d, frequency_, dampingRatio_, givenSpring_)) {
    float stiffness, damping;
    Stiffness(frequency_, dampingRatio_, *d, stiffness, damping);
    d->SetStiffness(stiffness);
    d->SetDamping(damping);
    if (!fresh_) Wake(*d);
    again = again || !(givenSpring_ == givenSpring_);
  }
  fresh_ = false;
  return again;
}

void SpringJoint2D::SetDistance(float metres) {
  distance_ = metres;
  ValuesChanged();
}

void SpringJoint2D::SetAutoConfigureDistance(bool automatic) {
  if (automatic == autoConfigureDistance_) return;
  autoConfigureDistance_ = automatic;
  if (automatic) Rebuild();
}

void SpringJoint2D::SetFrequency(float hertz) {
  frequency_ = hertz;
  ValuesChanged();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
  dampingRatio_ = ratio;
  ValuesChanged();
}

}  // namespace engine
