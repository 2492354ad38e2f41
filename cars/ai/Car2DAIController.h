#pragma once
// A computer-driven opponent. It owns the same modules as the player car in their opponent forms:
// the engine gives full throttle, the suspension levels the car, the turbo fires from a full tank,
// the weapon fires at the player when behind within Radius, and the health spreads damage over the
// car's parts. On top it applies the level's difficulty, keeps a health bar above the car, lets
// the opponent go faster while behind the player, caps its horizontal speed, blurs its wheels,
// throws sparks on hard hits, and on death reports the kill and takes the car apart.
//
// Opponent activation (AIMove) switches it on and off by distance; until then it is inert.
#include <any>
#include <string_view>
#include <vector>

#include "cars/ai/Car2DSkinerModule.h"
#include "cars/CarBodies.h"
#include "cars/ghost/Car2DGhostModuleBase.h"
#include "cars/modules/Car2DEngineModuleBase.h"
#include "cars/modules/Car2DHealthModuleBase.h"
#include "cars/modules/Car2DPowerModuleBase.h"
#include "cars/modules/Car2DSuspensionModuleBase.h"
#include "cars/modules/Car2DWeaponModuleBase.h"
#include "cars/player/Car2DController.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "race/pools/Pool.h"

class Car2DAIController : public engine::Component {
 public:
  /// The opponent's turbo: each push also throws a flame of `turboScrap` at the flame point.
  class Car2DTurboModule : public Car2DPowerModuleBase {
   public:
    engine::Ref<engine::Transform> TurboTransform;
    Pool::Scraps turboScrap = Pool::Scraps::scrap7;
    void UsePowerImmediately() override;

    template <class V>
    void Fields(V& v) {
      Car2DPowerModuleBase::Fields(v);
      v("turboScrap", turboScrap);
    }

   protected:
    std::string TypeName() const override { return "Car2DTurboModule"; }
  };

  /// One wheel's ground sensing, grip and blur, as the player car keeps it.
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

  Car2DEngineModuleBase EngineModule;
  Car2DSuspensionModuleBase SuspensionModule;
  Car2DHealthModuleBase HealthModule;
  Car2DTurboModule Turbo;
  /// Never used by an opponent.
  Car2DGhostModuleBase GhostModule;
  Car2DSkinerModule SkinerModule;
  Car2DWeaponModuleBase WeaponModule;
  /// The weapon's firing range.
  float Radius = 0;
  bool isBoss = false;
  /// The engine's normal top speed.
  float basicSpeed = 0;
  /// The health bar's offset above the car.
  engine::Vector3 yOffset{0, 1, 0};
  /// The wheel-dust hook's values, for ParticleEffect.
  float angle = 0;
  float power = 0;
  /// Nothing reads it.
  int kParticle = 0;

  Car2DAIController() { EngineModule.Difficult = 1; }

  /// Sets the opponent up: skin, suspension, engine, health, turbo, weapon, flame point, wheels.
  void Init();
  /// The level's difficulty step (0, 1 or 2) on engine, suspension and turbo, and on health
  /// through `Engine`.
  void Difficuld(int Engine, int Susp, int Power);
  /// The modules' switch (turbo, health, engine, suspension, weapon). It hides
  /// Component::SetEnabled, which switches the component.
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool value);
  /// Negative is damage.
  void ChangeHealth(float dmg) { HealthModule.ChangeHealth(dmg); }
  /// Damage in per cent of the maximum health.
  void SetDamage(float damage) { HealthModule.IncreaseHealth(-damage); }
  /// The health bar above the car, made from "AIHealthBar" on first use.
  engine::Transform* HealthLabel();
  /// The bar's first child, the line that scales with health.
  engine::Transform* HealthLine();
  /// The race's player car, found on first use and kept.
  engine::Transform* CarMain();
  std::vector<engine::SceneObject*> BodyObjects();
  void FindTurbo();
  /// The health module's death: reports the kill, then takes the car apart.
  void Death();
  /// The death without the race reports (no kill counted), for the carrier sequence.
  void DeathEffect();
  void ChangeLabelValue();
  /// The wheel dust drawn from `angle` and `power`. The game shows no dust, so it does nothing
  /// and nothing starts it.
  engine::Routine ParticleEffect();

  void OnFrame() override;
  void OnContactBegin(const engine::Collision2D& collision) override;
  bool OnMessage(std::string_view message, const std::any& argument) override;

  template <class V>
  void Fields(V& v) {
    v("maxVelocityX", maxVelocityX);
    v("EngineModule", EngineModule);
    v("SuspensionModule", SuspensionModule);
    v("HealthModule", HealthModule);
    v("Turbo", Turbo);
    v("SkinerModule", SkinerModule);
    v("WeaponModule", WeaponModule);
    v("Radius", Radius);
    v("isBoss", isBoss);
  }

 private:
  void TakeApart();
  /// The wheel-dust hook of a wheel on the ground: while the race runs, a wheel spinning fast for
  /// its speed (|spin| / |velocity| / 100 of at least 0.6) leaves its direction and that share.
  void WheelDust(const Wheel& wheel);
  bool _enabled = false;
  engine::Ref<engine::Transform> _carMain;
  engine::Ref<engine::Transform> _healthLabel;
  engine::Ref<engine::Transform> _healthLine;
};
