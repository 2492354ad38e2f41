#pragma once
// The player's car: owns its modules (engine, suspension, health, turbo, ghost recorder, weapon)
// and its skin. At set-up it reads the car's start values and upgrade tables with the saved
// upgrades and wires the modules; each frame it turns the controls into module calls, caps the
// speed, grips and blurs the wheels, plays the engine sounds and fills the in-race labels; when
// the car dies it blows it up. The same component sits on the ghost copy and the car previews.
#include <memory>
#include <vector>

#include "cars/CarBodies.h"
#include "cars/ghost/Car2DGhostModuleBase.h"
#include "cars/modules/Car2DEngineModuleBase.h"
#include "cars/modules/Car2DHealthModuleBase.h"
#include "cars/modules/Car2DPowerModuleBase.h"
#include "cars/modules/Car2DSuspensionModuleBase.h"
#include "cars/modules/Car2DWeaponModuleBase.h"
#include "cars/player/ICarControlls.h"
#include "cars/skin/NEWCar2DSkinerModule.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/render/ParticleSystem.h"

class Car2DController : public engine::Component, public ICarControlls {
 public:
  /// The player car's turbo: each push also throws a flame at the turbo point.
  class Car2DTurboModule : public Car2DPowerModuleBase {
   public:
    engine::Ref<engine::Transform> TurboTransform;
    engine::Ref<engine::Rigidbody2D> carBody;
    void UsePowerImmediately() override;

   protected:
    std::string TypeName() const override { return "Car2DTurboModule"; }
  };

  /// One wheel's ground sensing, grip and blur.
  using Wheel = CarParts::Wheel;

  float maxVelocityX = 70;
  /// The root body's velocity, refreshed each frame.
  engine::Vector2 currentVelocity{};
  /// Each wheel's record, told its wheel's ground contacts.
  std::vector<Wheel> Wheels;
  /// The car's wheels, bodies and pilot, found on the car once.
  CarBodies bodies;
  /// The wheels' bodies, kept on their first use, and every body of the car (both held by `bodies`).
  CarParts::Bodies& wheelsrigitbodyes = bodies.wheelsrigitbodyes;
  CarParts::Bodies& allBodies = bodies.allBodies;
  const CarParts::Bodies& WheelsRigitbodies() { return bodies.WheelsRigitbodies(object()); }
  std::vector<engine::Ref<engine::Transform>> WheelsTransforms() { return CarParts::Transforms(WheelsRigitbodies()); }
  CarParts::Bodies BodyRegitBodyes() { return CarBodies::BodyRegitBodyes(object()); }
  engine::Transform* Player() { return bodies.Player(transform()); }

  bool UseKeyBoard = false;
  Car2DEngineModuleBase EngineModule;
  Car2DSuspensionModuleBase SuspensionModule;
  Car2DHealthModuleBase HealthModule;
  Car2DTurboModule TurboModule;
  Car2DGhostModuleBase GhostModule;
  engine::Ref<NEWCar2DSkinerModule> _skinerModule;
  Car2DWeaponModuleBase WeaponModule;
  float maxHp = 0;
  int playedSound = 0;
  bool Finished = false;
  float angle = 0;
  float power = 0;
  int kParticle = 0;
  /// Turn command: −1 (left), 0, +1 (right).
  float rotationUse = 0;
  bool turboUse = false;
  float tempRot = 0;
  bool isTilt = false;
  /// With tilt, a sideways lean of the phone past the dead zone turns the car by kTiltTurn times
  /// the lean, up to the full turn; a smaller lean leaves the car's spin as it is.
  static constexpr float kTiltDeadZone = 0.15f;
  static constexpr float kTiltTurn = 2.0f;
  bool once = false;
  float RamDamageBase = 1;
  float RamDamageCoef = 1;
  bool isSmoking = false;
  engine::Ref<engine::Rigidbody2D> rigidbody;
  engine::Ref<engine::ParticleSystem> particle;

  Car2DController() { EngineModule.Difficult = 1; }

  // The controls.
  void Accelerate(float direction) override { EngineModule.Move(direction); }
  void Rotate(float direction) override { SuspensionModule.Rotate(direction); }
  void Turbo(bool Use) override;
  void Jump(bool) override {}
  void Fire() override { WeaponModule.Fire(); }

  /// The car's own switch: sets the weapon, turbo, health, engine and suspension modules' Enabled
  /// (not the ghost recorder's). It hides Component::SetEnabled, which switches the component.
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool value);
  NEWCar2DSkinerModule& SkinerModule();
  /// The damage parts: the body sprite's object, then the first polygon collider's object.
  std::vector<engine::SceneObject*> BodyObjects();

  /// Set-up from the start values, the upgrade tables and the saved upgrades.
  void Init();
  void OnFlip(int dir);
  void Death();
  void onRamCollide(const engine::Collision2D& collision);
  void UpdateLables();
  void CheckSmoke();
  void EngineSound(int num);
  void SpeedCalculate();
  /// The wheel refresh: over and over, each wheel's circle collider in turn is marked as used by
  /// an effector for one frame. It runs on the car until the car is first deactivated.
  engine::Routine FixWheels();

  void OnFrame() override;
  void OnContactBegin(const engine::Collision2D& collision) override;

  template <class V>
  void Fields(V& v) {
    v("UseKeyBoard", UseKeyBoard);
    v("maxVelocityX", maxVelocityX);
    v("EngineModule", EngineModule);
    v("SuspensionModule", SuspensionModule);
    v("HealthModule", HealthModule);
    v("TurboModule", TurboModule);
    v("WeaponModule", WeaponModule);
    v("RamDamageBase", RamDamageBase);
    v("RamDamageCoef", RamDamageCoef);
  }

 private:
  void CarSettings();
  void UpdateCarSettings();
  void UpdateKeys();
  void InitSmoke();
  void FindTurbo();
  bool _enabled = false;
  engine::RoutineHandle fixWheels_;
};
