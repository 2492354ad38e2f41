#pragma once
// A 2D rigid body. It owns the colliders on its object and below it (down to the next rigid body)
// and moves its object: after each physics step a running body writes its world pose to its
// transform. Writing the transform (its own or an ancestor's) moves the body before the next step.
//
// Units: metres, kilograms, seconds; angles in degrees, counter-clockwise positive.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// How AddForce and AddTorque act.
enum class ForceMode2D {
  Force,    ///< a force (N) or torque (N·m) over the next physics step
  Impulse,  ///< an impulse (N·s) or angular impulse (N·m·s), changing the velocity at once
};

/// Constraints on a body's motion; combine with |.
enum class RigidbodyConstraints2D : unsigned {
  None = 0,
  FreezePositionX = 1,  ///< the body keeps its x; it still moves up and down and turns
  FreezeRotation = 4,   ///< the body does not turn
};
constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints2D set, RigidbodyConstraints2D c) {
  return (static_cast<unsigned>(set) & static_cast<unsigned>(c)) != 0;
}

class Rigidbody2D : public Component {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  /// Dynamic bodies move under forces and contacts, kinematic ones only by their velocity (or by
  /// their transform), static ones not at all.
  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  /// True: kinematic; false: dynamic.
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

  /// Mass in kilograms (dynamic bodies). The colliders' shapes only place the centre of mass and
  /// spread the rotational inertia; a body without colliders turns like a disc of 0.25 m radius.
  float mass() const { return mass_; }
  void SetMass(float kilograms);

  /// Rotational inertia about the centre of mass (kg·m²), as the physics holds it; 0 before the
  /// body is in the physics.
  float inertia() const;

  /// Linear velocity of the body origin in metres per second.
  Vector2 velocity() const;
  void SetVelocity(Vector2 metresPerSecond);
  /// Angular velocity in degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  /// Multiplies the world's gravity for this body (1: normal, 0: none, -1: falls upwards).
  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);

  /// Adds a force (N) at the centre of mass, or an impulse (N·s); forces add up until the next step.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  /// Adds a torque (N·m, counter-clockwise positive), or an angular impulse (N·m·s).
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  /// A body that is not simulated takes no part in the physics (no motion, no contacts, no casts).
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  RigidbodyConstraints2D constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints2D constraints);

  template <class V>
  void Fields(V& v) {
    v("bodyType", bodyType_);
    v("mass", mass_);
    v("gravityScale", gravityScale_);
    v("simulated", simulated_);
    v("constraints", constraints_);
  }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// The physics world's record of this body (engine/physics/Box2DGlue.h), not for game code.
  struct Live;
  Live& live() const { return *live_; }

 private:
  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  float mass_ = 1;
  float gravityScale_ = 1;
  bool simulated_ = true;
  RigidbodyConstraints2D constraints_ = RigidbodyConstraints2D::None;
  Vector2 velocity_{};  // kept while the body does not exist yet
  float angularVelocity_ = 0;
  std::unique_ptr<Live> live_;
};

}  // namespace engine

ENGINE_ENUM(engine::RigidbodyType2D, Dynamic, Kinematic, Static);
ENGINE_ENUM(engine::ForceMode2D, Force, Impulse);
ENGINE_ENUM_VALUES(engine::RigidbodyConstraints2D, {engine::RigidbodyConstraints2D::None, "None"},
                   {engine::RigidbodyConstraints2D::FreezePositionX, "FreezePositionX"},
                   {engine::RigidbodyConstraints2D::FreezeRotation, "FreezeRotation"});
