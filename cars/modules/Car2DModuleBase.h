#pragma once
// cars/modules/ is the module family every raced car uses: the player car (Car2DController, also
// on its ghost copy and the car previews) and every opponent (Car2DAIController) hold these
// modules as members. The other family, cars/component/, is one component per module and no raced
// car carries it. The rules both families follow alike are in cars/ModuleRules.h.
//
// The frame of a car's modules. The engine, suspension, turbo, weapon and ghost recorder are plain
// objects held by the car's controller; they cannot run timed work themselves, so their routines
// run on a shared host component ("_car2dModuleBase") that belongs to the scene and ends with it.
// A routine that reaches into a module watches the module's LifeToken and ends once the module
// has gone (its car destroyed while the scene goes on).
//
// Barrel is the tank of the turbo and the weapon: drawn from per rendered frame while in use,
// refilled over scaled time when it restores itself.
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

/// Alive exactly as long as the object holding it; a copy is a token of its own.
class LifeToken {
 public:
  LifeToken() = default;
  LifeToken(const LifeToken&) {}
  LifeToken& operator=(const LifeToken&) { return *this; }
  std::weak_ptr<void> watch() const { return cell_; }

 private:
  std::shared_ptr<int> cell_ = std::make_shared<int>(0);
};

/// The host of the car modules' routines: one per scene, made on first use.
class _monoBehavior : public engine::Component {
 public:
  static _monoBehavior& instance();
  /// The numbers every module of the scene draws: a stream of the world's source started afresh
  /// with the host from the run's seed and the scene's name ("car 2_3"), so that a race draws
  /// alike from its seed whatever scenes and races came before it in the run.
  engine::Random::Stream& random() { return random_; }
  void OnCreate() override;
  /// The scene of the cars goes: the modules' static subscriptions go with it, so that nothing
  /// calls back into a car that no longer exists.
  void OnDestroy() override;

 private:
  engine::Random::Stream random_;
};

class Car2DModuleBase {
 public:
  class Barrel;

  /// A clone of a live object, or an instance of the template of that name.
  engine::SceneObject* Instantiate(const engine::SceneObject& _item);
  engine::SceneObject* Instantiate(std::string_view templateName);
  /// Runs the routine on the shared host.
  engine::RoutineHandle StartCourotine(engine::Routine routine);
  /// Destroys `routine` at once (0), after `time` seconds (> 0), or not at all (< 0).
  void Destroy(engine::SceneObject* routine, int time);
  /// Deactivates `go` once `t` seconds of scaled time have passed (at once for t <= 0).
  void Disable(engine::SceneObject* go, float t);
  /// Uniform between min and max.
  float Randomize(float min, float max);

 protected:
  LifeToken life;

 private:
  static engine::Routine DisableI(engine::Ref<engine::SceneObject> go, float t);
};

class Car2DModuleBase::Barrel {
 public:
  using OnValueChanged = engine::Event<>;

  bool isUse = false;
  float MaxValue = 0;
  float Value = 0;
  /// Taken by one draw step.
  float UsageValue = 1;
  /// Refills by itself while not drawn from.
  bool Restore = false;
  /// Seconds from empty to full.
  float RestoreTime = 0;
  OnValueChanged OnValueChangedEvent;

  /// Starts the draw-and-refill routine on the host.
  void Start();
  void Use(bool _use) { isUse = _use; }
  /// One draw step: UsageValue less, kept within 0 .. MaxValue.
  void Use();
  /// Adds Cost per cent of MaxValue, capped at MaxValue.
  void Increase(float Cost);

  template <class V>
  void Fields(V& v) {
    v("MaxValue", MaxValue);
    v("Value", Value);
    v("UsageValue", UsageValue);
    v("Restore", Restore);
    v("RestoreTime", RestoreTime);
  }

 private:
  static engine::Routine BarrelEnam(Barrel* barrel, std::weak_ptr<void> alive);
  LifeToken life;
};
