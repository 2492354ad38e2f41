#pragma once
// The suspension component: a hub per wheel ("Hub", a child of the car body) on a spring and a
// slider (−Distance .. 0 at −90 degrees) with the wheel on its hinge; hubs are reused by a second
// set-up. Wheel friction goes to every collider of each wheel up to the first inactive wheel. A
// rotation request is applied each physics step; the idle shake bobs the springs while enabled;
// an opponent routine turns a car tilted past about 53.5 degrees back.
#include <memory>

#include "cars/component/NEWCar2DModuleBase.h"
#include "cars/modules/Car2DSuspensionModuleBase.h"
#include "core/tables/SuspensionValues.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PhysicsMaterial2D.h"

/// Its tuning is its SuspensionValues.
class NEWCar2DSuspensionModuleBase : public NEWCar2DModuleBase, public ISuspensionModule, public SuspensionValues {
 public:
  float MaxFriquency = 20;
  int Dir = 0;
  std::vector<engine::Ref<engine::SpringJoint2D>> Springs;
  std::vector<engine::Ref<engine::SceneObject>> Hubs;
  engine::Ref<engine::Rigidbody2D> Body;
  RigidbodyList Wheels;
  float direction = 0;
  float dist = 0;
  bool up = true;
  bool shaking = false;
  int Difficult = 1;
  engine::Ref<engine::Rigidbody2D> rearwheel;
  engine::Ref<engine::Rigidbody2D> frontwheel;
  bool IsConfigured = false;
  float StartDistance = 0;
  bool isAI = false;

  NEWCar2DSuspensionModuleBase() {
    WheelsFriction = 0.5f;
    RotationAcceleration = 300;
  }

  float RotationSpeed() const { return Body ? Body->angularVelocity() : 0.0f; }
  void SetRotationSpeed(float degreesPerSecond) {
    if (Body) Body->SetAngularVelocity(degreesPerSecond);
  }

  void onModuleEnable() override;
  void onModuleInited() override {}
  void Init(engine::Rigidbody2D* body, const RigidbodyList& wheels) override;
  void InitAI(engine::Rigidbody2D* body, const RigidbodyList& wheels, int dif);
  void UpdateSettings() override;
  void SetFrictionCoeficient(float _friction, float _bouncines) override;
  void ChangeDifficult(int dif) override;
  void Rotate(float dir) override { direction = dir; }
  void AddHubs(const RigidbodyList& wheels, engine::Rigidbody2D& body);
  const std::shared_ptr<engine::PhysicsMaterial2D>& wheelMaterial() const { return material_; }

  void OnPhysicsStep() override;

  template <class V>
  void Fields(V& v) {
    SuspensionValues::Fields(v);
    v("MaxFriquency", MaxFriquency);
    v("Dir", Dir);
    v("Difficult", Difficult);
  }

 private:
  engine::Routine Shake();
  engine::Routine AISuspension();
  engine::RoutineHandle ai_;
  std::shared_ptr<engine::PhysicsMaterial2D> material_;
};
