/*
 * Declares a component steered by input each frame, with no fields to set.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class SphereController final : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}

  void OnFrame() override;
};
