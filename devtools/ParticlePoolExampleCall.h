/*
 * Declares the component behind the two pool buttons; it keeps no state of its own and has no
 * fields to set.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "race/pools/PoolBase.h"

class ParticlePoolExampleCall final : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}

  void OnStart() override;
  void OnGui() override;
};
