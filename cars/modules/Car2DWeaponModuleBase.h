#pragma once
// The rocket weapon: rockets made once from the template `Whizbang` and reused, volleys of
// RocketNum rockets 0.2 s apart at the nearest registered target, one unit of ammunition per
// volley that launched, a pause after each, and each frame the target's screen point for the
// marker (TargetEvent). An opponent's weapon fires by itself at the player when behind within
// Radius.
#include <functional>
#include <string>
#include <vector>

#include "cars/modules/Car2DModuleBase.h"
#include "cars/modules/WeaponTargets.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/render/CollectionSprite.h"
#include "race/objects/IItemBase.h"
#include "core/tables/CarsValues.h"

/// Aims from Body: without one it has no target.
class Car2DWeaponModuleBase : public Car2DModuleBase, public WeaponTargets {
 public:
  using TargetDelegate = engine::Event<engine::Vector2>;
  using SkinCallback = std::function<void(const std::string&, engine::CollectionSprite*)>;

  /// A rocket made for this weapon: its component (for liveness) and its rocket face.
  struct Item {
    engine::Ref<engine::Component> component;
    IItemBase* item = nullptr;
    bool alive() const { return static_cast<bool>(component); }
    engine::SceneObject& object() const { return component->object(); }
  };

  /// The rocket template's name.
  std::string Whizbang;
  float StartPower = 10;
  /// Seconds of scaled time after a volley before the next can start.
  float PauseTime = 1;
  bool Enabled = false;
  float FlyTime = 10;
  float AngularSpeed = 15;
  float Speed = 100;
  std::string SpriteName = "game_rocket1";
  float dmg = 50;
  /// Rockets per volley (2.5 fires three).
  float RocketNum = 1;
  Barrel barrel;
  std::vector<Item> Storage;
  engine::Ref<engine::Transform> Body;
  bool Inited = false;
  bool canShoot = true;
  SkinCallback ChangeSkin;
  int RocketTipe = 0;
  bool OnlyForvard = false;
  /// The last volley step launched a rocket.
  bool fired = false;
  float Radius = 0;
  engine::Ref<engine::Transform> MainCar;
  bool isAI = false;
  /// One event for every weapon of the process, raised at the end of each frame with the
  /// player's target on the screen, or (0, 0). Cleared when the race scene goes.
  static inline TargetDelegate TargetEvent;

  virtual ~Car2DWeaponModuleBase() = default;
  /// The start values: the launcher's capacity and fill, push and pause, and, when the record
  /// has one, the rocket's. The record's Distance is not among them.
  void SetStartValues(const CarsValues::Rockets& values);
  virtual void Init(engine::Transform* body, SkinCallback changeSkin);
  void InitAI(engine::Transform* body, int rocketType, float range, engine::Transform* quarry, SkinCallback changeSkin);
  virtual void Fire();
  /// Adds 4 × num per cent of the capacity, once: while enabled, or also while disabled when
  /// ignoreDisabled is set (pick-ups that come with no pick-up object, the booster).
  virtual void Increase(float num, bool ignoreDisabled);
  void UpdateModuleValues();

  template <class V>
  void Fields(V& v) {
    v("Whizbang", Whizbang);
    v("StartPower", StartPower);
    v("PauseTime", PauseTime);
    v("FlyTime", FlyTime);
    v("AngularSpeed", AngularSpeed);
    v("Speed", Speed);
    v("SpriteName", SpriteName);
    v("dmg", dmg);
    v("RocketNum", RocketNum);
    v("barrel", barrel);
    v("OnlyForvard", OnlyForvard);
    v("Radius", Radius);
  }

 protected:
  std::optional<engine::Vector2> AimFrom() override;

 private:
  void AddItemToStorage(int count);
  static engine::Routine FireIEnum(Car2DWeaponModuleBase* self, std::weak_ptr<void> alive);
  static engine::Routine FirePause(Car2DWeaponModuleBase* self, std::weak_ptr<void> alive);
  static engine::Routine LabelIEnum(Car2DWeaponModuleBase* self, std::weak_ptr<void> alive);
  static engine::Routine AI(Car2DWeaponModuleBase* self, std::weak_ptr<void> alive);
};
