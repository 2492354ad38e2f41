/*
 * Lets plain module objects run routines and draw random numbers through the shared host, and
 * clone and destroy scene objects through the current world. Timed work goes on after the call
 * that started it has returned, so the routines hold a Ref or a weak token and test it before they
 * touch their target.
 */
#include "cars/modules/Car2DModuleBase.h"

#include <algorithm>

#include "cars/modules/Car2DWeaponModuleBase.h"
#include "core/SingleInstance.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

ENGINE_REGISTER_COMPONENT(_monoBehavior);

namespace {
constinit NamedInstance<_monoBehavior> theHost{"_car2dModuleBase"};
}  // namespace

_monoBehavior& _monoBehavior::instance() { return theHost.get(); }

void _monoBehavior::OnCreate() { random_ = engine::Random::Of(world()).Fresh("car " + world().activeSceneName()); }

void _monoBehavior::OnDestroy() { Car2DWeaponModuleBase::TargetEvent.Clear(); }

engine::SceneObject* Car2DModuleBase::Instantiate(const engine::SceneObject& _item) {
  return engine::World::Current().Clone(_item);
}

engine::SceneObject* Car2DModuleBase::Instantiate(std::string_view templateName) {
  return engine::World::Current().Instantiate(templateName);
}

engine::RoutineHandle Car2DModuleBase::StartCourotine(engine::Routine routine) {
  return _monoBehavior::instance().StartRoutine(std::move(routine));
}

void Car2DModuleBase::Destroy(engine::SceneObject* routine, int time) {
  if (!routine || time < 0) return;
  engine::World::Current().Destroy(*routine, static_cast<float>(time));
}

void Car2DModuleBase::Disable(engine::SceneObject* go, float t) { StartCourotine(DisableI(go, t)); }

// The Ref lets the object be destroyed during the wait. With t = 1 and frames of 0.4 s, t runs
// 0.6, 0.2, -0.2, and the third pass deactivates it.
engine::Routine Car2DModuleBase::DisableI(engine::Ref<engine::SceneObject> go, float t) {
  while (t > 0) {
    t -= engine::Time::deltaTime();
    if (t <= 0 && go) go->SetActive(false);
    co_await engine::NextFrame{};
  }
  if (go) go->SetActive(false);
}

float Car2DModuleBase::Randomize(float min, float max) {
  // Written as a negation so that an equal, reversed or NaN range returns min, without drawing a
  // number from the shared stream.
  if (!(max > min)) return min;
  return _monoBehavior::instance().random().Range(min, max);
}

void Car2DModuleBase::Barrel::Start() {
  // Each call adds another routine, so a barrel started twice would drain and refill at double
  // speed.
  _monoBehavior::instance().StartRoutine(BarrelEnam(this, life.watch()));
}

void Car2DModuleBase::Barrel::Use() {
  Value = std::clamp(Value - UsageValue, 0.0f, std::max(MaxValue, 0.0f));
  OnValueChangedEvent.Raise();
}

void Car2DModuleBase::Barrel::Increase(float Cost) {
  // With MaxValue 200 a Cost of 25 adds 50, and a tank at 180 stops at 200.
  Value = std::min(MaxValue, Value + MaxValue / 100.0f * Cost);
  OnValueChangedEvent.Raise();
}

engine::Routine Car2DModuleBase::Barrel::BarrelEnam(Barrel* barrel, std::weak_ptr<void> alive) {
  while (!alive.expired()) {
    // While time stands still (a pause, a tutorial step, a video) the tank neither drains nor
    // refills: a held turbo must not empty it frame by frame.
    if (engine::Time::timeScale() != 0) {
      if (barrel->isUse) {
        barrel->Use();
      } else if (barrel->Restore && barrel->RestoreTime > 0) {
        // With MaxValue 100 and RestoreTime 5, a frame of 0.02 s adds 0.4. The test for
        // RestoreTime > 0 above keeps the division defined.
        barrel->Value = std::clamp(barrel->Value + barrel->MaxValue / barrel->RestoreTime * engine::Time::deltaTime(),
                                   0.0f, std::max(barrel->MaxValue, 0.0f));
      }
    }
    co_await engine::NextFrame{};
  }
}
