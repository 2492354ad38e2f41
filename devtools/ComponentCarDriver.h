#pragma once
// Assembles a car from the component module family on its own object and lets it drive itself:
// the engine, turbo and suspension in their opponent forms (full throttle, turbo from a full tank,
// self-levelling), the health pool fed by contact damage on the hull, the weapon and the ghost
// recorder. Nothing in the game builds such a car; the check scene "ComponentCarTest" does.
#include "engine/core/Component.h"

class ComponentCarDriver : public engine::Component {
 public:
  /// The difficulty step the opponent forms apply on their first step.
  int difficulty = 1;

  void OnStart() override;

  template <class V>
  void Fields(V& v) {
    v("difficulty", difficulty);
  }
};
