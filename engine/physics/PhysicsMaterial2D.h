#pragma once
// A friction material shared by colliders. Colliders hold it by shared pointer; changing its values
// reaches every collider that uses it, and contacts already touching, at the next physics step.
//
// Content names a material in a collider's "sharedMaterial" field, either by name of a file
// content/physics/NAME.json ({"friction": 0.9, "bounciness": 0}) or with inline values:
//   "sharedMaterial": {"name": "Wheel"}                      // shared by everything naming "Wheel"
//   "sharedMaterial": {"friction": 0.2, "bounciness": 0.5}   // a material of this collider alone
#include <memory>
#include <optional>
#include <string>

namespace engine {

class PhysicsMaterial2D {
 public:
  /// Friction of a collider without a material.
  static constexpr float kDefaultFriction = 0.4f;

  explicit PhysicsMaterial2D(std::string name = {}, float friction = kDefaultFriction, float bounciness = 0)
      : name_(std::move(name)), friction_(friction), bounciness_(bounciness) {}

  /// A new material of its own (not shared with content of the same name).
  static std::shared_ptr<PhysicsMaterial2D> Create(std::string name, float friction = kDefaultFriction,
                                                   float bounciness = 0) {
    return std::make_shared<PhysicsMaterial2D>(std::move(name), friction, bounciness);
  }

  /// The material of content/physics/NAME.json, read anew; nullptr (and an error in the log) when
  /// it cannot be read. PhysicsWorld::Material shares one per name in a world.
  static std::shared_ptr<PhysicsMaterial2D> Load(const std::string& name);

  const std::string& name() const { return name_; }
  /// Coulomb friction coefficient, usually 0 to 1. Two touching colliders mix as sqrt(a * b).
  float friction() const { return friction_; }
  void SetFriction(float friction);
  /// Restitution, 0 (no bounce) to 1 (elastic). Two touching colliders take the larger.
  float bounciness() const { return bounciness_; }
  void SetBounciness(float bounciness);

  /// Grows with every change, so the physics notices changes.
  unsigned version() const { return version_; }

 private:
  std::string name_;
  float friction_;
  float bounciness_;
  unsigned version_ = 0;
};

/// A collider's material as content gives it: a name, or inline values, or nothing (the default
/// friction). `live` is the material in use; code sets it through Collider2D::SetSharedMaterial.
struct SharedMaterialSetting {
  std::string name;
  std::optional<float> friction;
  std::optional<float> bounciness;
  std::shared_ptr<PhysicsMaterial2D> live;

  template <class V>
  void Fields(V& v) {
    v("name", name);
    v("friction", friction);
    v("bounciness", bounciness);
  }
};

}  // namespace engine
