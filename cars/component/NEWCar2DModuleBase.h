#pragma once
// cars/component/ is the component family of car modules: each module is a component on the car's
// own object, and whoever holds them drives them. No raced car uses it (the player car and the
// opponents hold the modules of cars/modules/ as members); only the check scene
// "ComponentCarTest" assembles one car of them. The rules both families follow alike are in
// cars/ModuleRules.h.
//
// The frame's two switches call onModuleEnable / onModuleInited when they turn from false to true.
//
// Barrel is the family's value store: a value between 0 and MaxValue, drained per second of frame
// time while in use, refilled over RestoreTime seconds when it restores itself, with a callback
// after every change. Its settable Value and its percentage Increase are not clamped below.
#include <functional>
#include <string>
#include <vector>

#include "cars/component/Barrel.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

class NEWCar2DModuleBase : public engine::Component {
 public:
  bool moduleEnabled() const { return _enabled; }
  void SetModuleEnabled(bool value);
  bool moduleInited() const { return _inited; }
  void SetModuleInited(bool value);

  virtual void onModuleEnable() = 0;
  virtual void onModuleInited() = 0;

 private:
  bool _enabled = false;
  bool _inited = false;
};

/// The store of a module: the one it was given, or a new one added to its object on first use.
Barrel& BarrelOf(engine::Component& module, engine::Ref<Barrel>& kept);

using RigidbodyList = std::vector<engine::Ref<engine::Rigidbody2D>>;

class NEWIHealthModule {
 public:
  virtual ~NEWIHealthModule() = default;
  virtual void Init(std::function<void(float)> action, std::function<void()> callback) = 0;
  virtual void UpdateModuleValue(float hpsetings) = 0;
  virtual void IncreaseHealth(float addhealth) = 0;
  virtual void ChangeHealth(float dmg) = 0;
};

class NEWIPowerModule {
 public:
  virtual ~NEWIPowerModule() = default;
  virtual void Init(const RigidbodyList& bodyes, std::function<void()> callback) = 0;
  virtual void UpdateModuleValue(float coefficient) = 0;
  virtual void ChangeDifficult(int dif) = 0;
  virtual void UsePower(bool isUse) = 0;
};

class NEWICarControlls {
 public:
  virtual ~NEWICarControlls() = default;
  virtual void Accelerate(float direction) = 0;
  virtual void Rotate(float direction) = 0;
  virtual void Turbo(bool use) = 0;
  virtual void Jump(bool use) = 0;
  virtual void Fire() = 0;
};

// The family's interfaces for an engine, a ghost recorder and a suspension. No module of this
// family implements them: its engine and suspension components take the plain family's
// IEngineModule and ISuspensionModule, and its ghost component keeps a plain recorder.
class NEWIEngineModule {
 public:
  virtual ~NEWIEngineModule() = default;
  virtual void Init(const RigidbodyList& wheels) = 0;
  virtual void UpdateModuleValue(float coefficient) = 0;
  virtual void ChangeDifficult(int dif) = 0;
  virtual void Break(bool onoff) = 0;
  virtual void Move(float direction) = 0;
};

class NEWIGhostModule {
 public:
  virtual ~NEWIGhostModule() = default;
  /// The wheels, the body, the record's name, then the engine, turbo, body, wheel and absorber
  /// numbers, the tuning parts, the decal and the colour.
  virtual void Init(const std::vector<engine::Ref<engine::Transform>>& wheels, engine::Transform* body, const std::string& key,
                    int engine, int nitro, int armour, int wheel, int absorber, const std::vector<int>& rams, int decal,
                    int color) = 0;
  virtual void SaveRecord() = 0;
};

class NEWISuspensionModule {
 public:
  virtual ~NEWISuspensionModule() = default;
  virtual void Init(engine::Rigidbody2D* body, const RigidbodyList& wheels) = 0;
  virtual void UpdateSettings() = 0;
  virtual void SetFrictionCoeficient(float _friction, float _bouncines) = 0;
  virtual void ChangeDifficult(int dif) = 0;
  virtual void Rotate(float direction) = 0;
};
