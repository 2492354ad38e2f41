#pragma once
// The component on each wheel of a car template: it tells the car's ground sensing and the flip
// counter about the wheel's contacts.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider2D.h"

/// On each wheel: tells every contact point of every physics step in which the wheel touches
/// something (isWheel is always true).
class WheelComponent : public engine::Component {
 public:
  using WheelCollis = engine::Event<const engine::Collision2D&, bool>;
  WheelCollis WheelCollisEvent;

  void OnContactStay(const engine::Collision2D& collision) override { Report(collision); }

  template <class V>
  void Fields(V&) {}

 private:
  void Report(const engine::Collision2D& collision);
};
