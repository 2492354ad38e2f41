#pragma once
// On the player car's ram collider: every other contact of the ram (the first, third, ...) rams
// what it hit through the car's onRamCollide; a hard one shakes the camera.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class Car2DController;

class RamTrigger : public engine::Component {
 public:
  /// The player's car, the race's reference, fetched on first use.
  Car2DController* car();
  /// The ram's contacts so far.
  int step = 0;

  void OnContactBegin(const engine::Collision2D& collision) override;

  template <class V>
  void Fields(V&) {}

 private:
  engine::Ref<Car2DController> _car;
};
