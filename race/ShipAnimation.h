#pragma once
// The carrier of the tournament's races. At the start (isStart) it hides the player car, flies in
// when the countdown begins and drops the car, which is set up only then; at the finish the car
// touching its trigger is hooked on and carried off while the opponents are blown away.
#include "cars/player/Car2DController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Animation.h"

class ShipAnimation : public engine::Component {
 public:
  /// Seconds before the flight's end at which the car is dropped.
  static constexpr float kDrop = 0.5f;
  /// Seconds the finish carrier shows the car on its hook.
  static constexpr float kHooked = 0.15f;

  engine::Ref<engine::Transform> spawnloc;
  engine::Ref<Car2DController> car;
  bool isStart = true;
  bool isFinished = false;

  /// The carrier's animation, found on its object or below on first use.
  engine::Animation* Anim();

  engine::Routine waitForStart();
  engine::Routine waitForFinish();

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;

  template <class V>
  void Fields(V& v) {
    v("spawnloc", spawnloc);
    v("isStart", isStart);
  }

 private:
  engine::Ref<engine::Animation> _anim;
};
