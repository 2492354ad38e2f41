#pragma once
// The suspension: a hub per wheel on a spring and a slider under the car body, the wheel on a
// hinge of the hub; wheel friction, spring settings, masses, the body's turning on command, the
// idle bob of the springs and the opponents' self-levelling. Angles in degrees, turning rates in
// degrees per second.
#include <memory>
#include <vector>

#include "cars/modules/Car2DModuleBase.h"
#include "core/tables/SuspensionValues.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"

class ISuspensionModule {
 public:
  virtual ~ISuspensionModule() = default;
  virtual void Init(engine::Rigidbody2D* body, const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels) = 0;
  virtual void UpdateSettings() = 0;
  virtual void SetFrictionCoeficient(float _friction, float _bouncines) = 0;
  virtual void ChangeDifficult(int dif) = 0;
  virtual void Rotate(float direction) = 0;
};

/// Its tuning is its SuspensionValues; each hub travels −Distance/2 .. +Distance/2 along its slider.
class Car2DSuspensionModuleBase : public Car2DModuleBase, public ISuspensionModule, public SuspensionValues {
 public:
  /// The frequency every spring gets (hertz).
  float MaxFriquency = 20;
  std::vector<engine::Ref<engine::SpringJoint2D>> Springs;
  bool Enabled = false;
  bool Inited = false;
  engine::Ref<engine::Rigidbody2D> Body;
  std::vector<engine::Ref<engine::Rigidbody2D>> Wheels;
  float dist = 0;
  bool up = true;
  bool isShake = true;
  int Difficult = 1;
  bool _isFly = false;
  float _flyHeight = 10;
  engine::Ref<engine::Rigidbody2D> rearwheel;
  engine::Ref<engine::Rigidbody2D> frontwheel;
  float StartDistance = 0;

  Car2DSuspensionModuleBase() { WheelsFriction = 0.5f; }

  /// The start values, taken whole (before Init).
  void SetStartValues(const SuspensionValues& values) { SuspensionValues::operator=(values); }
  void Init(engine::Rigidbody2D* body, const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels) override;
  void UpdateSettings() override;
  void SetFrictionCoeficient(float _friction, float _bouncines) override;
  void ChangeDifficult(int dif) override;
  void Rotate(float direction) override;
  float RotationSpeed() const;
  void SetRotationSpeed(float degreesPerSecond);
  void AddHubs(const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels, engine::Rigidbody2D& body);
  void FindSprings();
  void OnEnable() { SetFrictionCoeficient(WheelsFriction, 0.5f); }
  void InitAI(engine::Rigidbody2D* body, const std::vector<engine::Ref<engine::Rigidbody2D>>& wheels, int dif);
  /// The material the wheels share since the last SetFrictionCoeficient.
  const std::shared_ptr<engine::PhysicsMaterial2D>& wheelMaterial() const { return material_; }

  template <class V>
  void Fields(V& v) {
    SuspensionValues::Fields(v);
    v("MaxFriquency", MaxFriquency);
    v("Springs", Springs);
    v("isShake", isShake);
    v("Difficult", Difficult);
  }

 private:
  static engine::Routine Shake(Car2DSuspensionModuleBase* self, std::weak_ptr<void> alive);
  static engine::Routine AISuspension(Car2DSuspensionModuleBase* self, std::weak_ptr<void> alive);
  std::shared_ptr<engine::PhysicsMaterial2D> material_;
};
