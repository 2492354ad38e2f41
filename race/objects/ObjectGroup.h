/*
 * A bare marker component that holds no state and exposes no fields.
 */
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "race/pools/Pool.h"

namespace engine {
struct Collision2D;
}

class ObjectGroup : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}
};
