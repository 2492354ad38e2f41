#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

/// Switches its pooled effect off once its particles (with its children's) have died, checked
/// every half second of game time, and after 3 seconds at the latest, so the pool has it back.
class DeactivateParticle : public engine::Component {
 public:
  void OnEnable() override;
  template <class V>
  void Fields(V&) {}

 private:
  engine::Routine Watch();
};
