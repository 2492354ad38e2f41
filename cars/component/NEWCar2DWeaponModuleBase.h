#pragma once
// The rocket weapon component. It keeps no rockets: the caller hands it rocket bodies (objects
// with a rocket component). A shot needs the module inited and enabled and ammunition in the
// store, and draws none by itself; each Fire draws 1. A volley fires its rockets 1 / shotPesSec
// apart. An opponent's fire rule only logs "AIShoot" while its quarry is ahead within Radius.
#include <functional>
#include <optional>
#include <vector>

#include "cars/component/NEWCar2DModuleBase.h"
#include "cars/modules/WeaponTargets.h"
#include "engine/core/Math.h"

/// Aims from this component's own object.
class NEWCar2DWeaponModuleBase : public NEWCar2DModuleBase, public WeaponTargets {
 public:
  engine::Ref<engine::Transform> Body;
  float StartPower = 400;
  float PauseTime = 1;
  engine::Ref<Barrel> _barrel;
  std::function<void(engine::Transform*)> ShootCallback;
  float Radius = 0;
  engine::Ref<engine::Transform> MainCar;
  bool isAI = false;

  Barrel& _Barrel() { return BarrelOf(*this, _barrel); }

  void onModuleEnable() override;
  void onModuleInited() override {}
  void Init(engine::Transform* muzzle, std::function<void()> storeCallback, std::function<void(engine::Transform*)> shotCallback);
  void InitAI(engine::Transform* body, int rocketType, float range, engine::Transform* quarry, std::function<void()> storeCallback);
  void Increase(int count) { _Barrel().Increase(count); }
  /// A volley, one rocket each 1 / shotPesSec seconds (shotPesSec 0: the first only).
  void Fire(const std::vector<engine::Ref<engine::Rigidbody2D>>& rockets, float shotPesSec, engine::Vector2 point,
            engine::Vector2 direction, std::optional<float> force = std::nullopt);
  void Fire(engine::Rigidbody2D* rocket, engine::Vector2 point, engine::Vector2 direction, std::optional<float> force = std::nullopt);
  void FireOnce(engine::Rigidbody2D* rocket, engine::Vector2 point, engine::Vector2 direction, std::optional<float> force = std::nullopt);

  template <class V>
  void Fields(V& v) {
    v("Body", Body);
    v("StartPower", StartPower);
    v("PauseTime", PauseTime);
    v("_barrel", _barrel);
    v("Radius", Radius);
  }

 protected:
  std::optional<engine::Vector2> AimFrom() override;

 private:
  engine::Routine Volley(std::vector<engine::Ref<engine::Rigidbody2D>> rockets, float shotPesSec, engine::Vector2 point,
                         engine::Vector2 direction, std::optional<float> force);
  engine::Routine AI();
  engine::RoutineHandle ai_;
};
