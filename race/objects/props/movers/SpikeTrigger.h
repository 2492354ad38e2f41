#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "race/objects/props/movers/SpikeController.h"

namespace engine {
class Collider2D;
}  // namespace engine

/// The trigger in front of a spike: the player car entering fires it.
class SpikeTrigger : public engine::Component {
 public:
  engine::Ref<SpikeController> spike;

  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("spike", spike);
  }
};
