#pragma once
// 2D joints between the rigid body on the joint's object ("own body") and a connected body (or the
// world when there is none). Hinge, wheel, slider and spring.
//
// The anchor is a point in the own body's space, the connected anchor one in the connected body's
// space (in world space when there is no connected body). With automatic configuration on, the
// connected anchor is placed where the anchor is when the joint is made. Anchors, the connected
// body and the slider's angle may be changed while running: the joint is made anew before the next
// step. Angles, angle limits and motor speeds of hinge and wheel are the own body's turn relative
// to the connected body, in degrees (per second), counter-clockwise positive.
//
// Units: metres, kilograms, seconds, degrees; motor torque N·m (a slider's motor: force in N).
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class Rigidbody2D;
struct JointFrame;

struct JointMotor2D {
  /// Wanted speed: degrees per second (hinge, wheel) or metres per second (slider).
  float motorSpeed = 0;
  /// The most torque (N·m) the motor gives; for a slider the most force (N).
  float maxMotorTorque = 10000;
  template <class V>
  void Fields(V& v) {
    v("motorSpeed", motorSpeed);
    v("maxMotorTorque", maxMotorTorque);
  }
  bool operator==(const JointMotor2D&) const = default;
};

/// Lower and upper limit: degrees (hinge) or metres along the axis (slider).
struct JointLimits2D {
  float min = 0;
  float max = 0;
  template <class V>
  void Fields(V& v) {
    v("min", min);
    v("max", max);
  }
  bool operator==(const JointLimits2D&) const = default;
};

/// The spring of a wheel joint along its axis.
struct JointSuspension2D {
  /// 0: no damping, 1: critical damping.
  float dampingRatio = 0.7f;
  /// Oscillation frequency in hertz; 0 makes the axis free (no spring).
  float frequency = 2;
  /// Direction of the axis in the connected body's space (degrees; 90: up).
  float angle = 90;
  template <class V>
  void Fields(V& v) {
    v("dampingRatio", dampingRatio);
    v("frequency", frequency);
    v("angle", angle);
  }
  bool operator==(const JointSuspension2D&) const = default;
};

class Joint2D : public Component {
 public:
  Joint2D();
  ~Joint2D() override;

  /// The other body; empty: the joint holds the own body to the world.
  Rigidbody2D* connectedBody() const { return connectedBody_.get(); }
  void SetConnectedBody(Rigidbody2D* body);
  /// Whether the two joined bodies collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);
  /// Anchor in the own body's space (metres).
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor);
  /// Anchor in the connected body's space, or in world space without a connected body (metres).
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool automatic);

  template <class V>
  void Fields(V& v) {
    v("connectedBody", connectedBody_);
    v("enableCollision", enableCollision_);
    v("anchor", anchor_);
    v("connectedAnchor", connectedAnchor_);
    v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The physics world's record of this joint (engine/physics/Box2DGlue.h), not for game code.
  struct Live;
  Live& live() const { return *live_; }
  /// Called by the physics world: makes the Box2D joint anew (or waits until its bodies exist).
  /// `fixed` is what a joint without a connected body holds on to.
  void Build(b2World& world, b2Body& fixed);
  /// Called by the physics world: destroys the Box2D joint, if there is one.
  void Release(b2World& world);
  /// Called by the physics world before a step when a value or a body's mass changed: the live
  /// joint takes the motor, limit and spring values that changed since it was last given them (all
  /// of them once it is made). True while a value is still to be given at the next step (one that
  /// is not a number never equals what was given).
  virtual bool Tune() { return false; }

 protected:
  /// The joint must be made anew before the next step (motors, limits and springs need not:
  /// the live joint takes the values that changed, see ValuesChanged).
  void Rebuild();
  /// A motor, limit or spring value changed: the live joint takes it before the next step.
  void ValuesChanged();
  /// Each kind makes its own Box2D joint between the frame's bodies.
  virtual b2Joint* Make(b2World& world, const JointFrame& frame) = 0;
  /// A kind that can move the live joint's anchors to the anchors now set does it and says true;
  /// otherwise the joint is made anew.
  virtual bool MoveAnchors(b2Joint&) { return false; }
  b2Joint* joint() const;

  // The inputs of a spring's stiffness as the live joint was last given it.
  struct GivenSpring {
    float hertz, ratio, massA, massB;
    bool operator==(const GivenSpring&) const = default;
  };
  /// Whether the spring's stiffness must be given again: its values or the bodies' masses changed
  /// (or the joint is new); `given` is brought up to date.
  bool SpringChanged(b2Joint& joint, float hertz, float ratio, GivenSpring& given) const;

  // The live joint was just made: Tune gives it every value.
  bool fresh_ = true;

 private:
  void AnchorsChanged();

  Ref<Rigidbody2D> connectedBody_;
  bool enableCollision_ = false;
  Vector2 anchor_{};
  Vector2 connectedAnchor_{};
  bool autoConfigureConnectedAnchor_ = true;
  std::unique_ptr<Live> live_;
};

/// A joint with a motor: hinge and wheel (turning, degrees per second) and slider (metres per second).
class JointWithMotor2D : public Joint2D {
 public:
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool use) {
    useMotor_ = use;
    ValuesChanged();
  }
  JointMotor2D motor() const { return motor_; }
  void SetMotor(JointMotor2D motor) {
    motor_ = motor;
    ValuesChanged();
  }

  template <class V>
  void Fields(V& v) {
    Joint2D::Fields(v);
    v("useMotor", useMotor_);
    v("motor", motor_);
  }

 protected:
  /// Gives a Box2D joint with a motor this motor; `speedScale` turns our speed into Box2D's.
  /// True while the motor is still to be given (a value that is not a number).
  template <class B2Joint>
  bool TuneMotor(B2Joint& joint, float speedScale);

 private:
  bool useMotor_ = false;
  JointMotor2D motor_;
  // What the live joint was given last.
  bool givenUseMotor_ = false;
  JointMotor2D givenMotor_;
};

/// A joint with limits: hinge (degrees) and slider (metres).
class JointWithLimits2D : public JointWithMotor2D {
 public:
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool use) {
    useLimits_ = use;
    ValuesChanged();
  }
  JointLimits2D limits() const { return limits_; }
  void SetLimits(JointLimits2D limits) {
    limits_ = limits;
    ValuesChanged();
  }

  template <class V>
  void Fields(V& v) {
    JointWithMotor2D::Fields(v);
    v("useLimits", useLimits_);
    v("limits", limits_);
  }

 protected:
  /// Gives a Box2D joint with limits these limits; `scale` turns ours into Box2D's. True while
  /// they are still to be given.
  template <class B2Joint>
  bool TuneLimits(B2Joint& joint, float scale);

 private:
  bool useLimits_ = false;
  JointLimits2D limits_;
  // What the live joint was given last.
  bool givenUseLimits_ = false;
  JointLimits2D givenLimits_;
};

/// A hinge: the bodies turn about the shared anchor. Its limits are degrees relative to the angle
/// the bodies had when the joint was made.
class HingeJoint2D : public JointWithLimits2D {
 public:
  /// The own body's turn relative to the connected body since the joint was made (degrees).
  float jointAngle() const;
  /// Degrees per second.
  float jointSpeed() const;

  bool Tune() override;

 protected:
  b2Joint* Make(b2World& world, const JointFrame& frame) override;
};

/// A wheel on a sprung axis: the own body slides along the axis on a spring and turns freely
/// (or by the motor).
class WheelJoint2D : public JointWithMotor2D {
 public:
  JointSuspension2D suspension() const { return suspension_; }
  void SetSuspension(JointSuspension2D suspension);
  /// Travel along the axis (metres).
  float jointTranslation() const;

  template <class V>
  void Fields(V& v) {
    JointWithMotor2D::Fields(v);
    v("suspension", suspension_);
  }

  bool Tune() override;

 protected:
  b2Joint* Make(b2World& world, const JointFrame& frame) override;

 private:
  JointSuspension2D suspension_;
  GivenSpring givenSpring_{};
};

/// A slider: the own body moves along a line fixed in the connected body and does not turn
/// relative to it. Its limits are metres along the line from the connected anchor.
class SliderJoint2D : public JointWithLimits2D {
 public:
  /// Direction of the line in the connected body's space (degrees; 0: +x, 90: up).
  float angle() const { return angle_; }
  void SetAngle(float degrees);
  /// With this on, the angle is taken when the joint is made: the direction from the connected
  /// body to the own body (kept as it is when they coincide or nothing is connected).
  bool autoConfigureAngle() const { return autoConfigureAngle_; }
  void SetAutoConfigureAngle(bool automatic);
  /// Position of the own anchor along the line from the connected anchor (metres).
  float jointTranslation() const;

  template <class V>
  void Fields(V& v) {
    JointWithLimits2D::Fields(v);
    v("angle", angle_);
    v("autoConfigureAngle", autoConfigureAngle_);
  }

  bool Tune() override;

 protected:
  b2Joint* Make(b2World& world, const JointFrame& frame) override;

 private:
  float angle_ = 0;
  bool autoConfigureAngle_ = true;
};

/// A spring that keeps the anchors `distance` apart. Its anchors move without the joint being
/// made anew (so it keeps what it has learnt of its load) unless the distance or the connected
/// anchor is configured automatically.
class SpringJoint2D : public Joint2D {
 public:
  /// Rest length (metres); at least 5 mm.
  float distance() const { return distance_; }
  void SetDistance(float metres);
  /// With this on, the distance is taken when the joint is made: how far apart the anchors are.
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool automatic);
  /// Oscillation frequency in hertz; 0 makes a rigid rod.
  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);
  /// 0: no damping, 1: critical damping.
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);

  template <class V>
  void Fields(V& v) {
    Joint2D::Fields(v);
    v("distance", distance_);
    v("autoConfigureDistance", autoConfigureDistance_);
    v("frequency", frequency_);
    v("dampingRatio", dampingRatio_);
  }

  bool Tune() override;

 protected:
  b2Joint* Make(b2World& world, const JointFrame& frame) override;
  bool MoveAnchors(b2Joint& joint) override;

 private:
  float distance_ = 1;
  bool autoConfigureDistance_ = true;
  float frequency_ = 1;
  float dampingRatio_ = 0;
  // The length and its bounds the live joint was given last: Box2D forgets the spring's impulse
  // whenever they are set, so they are set only when they change.
  float givenLength_ = 0, givenMin_ = 0, givenMax_ = 0;
  GivenSpring givenSpring_{};
};

}  // namespace engine
