/*
 * Declares a component that acts at scene start and has no fields for a scene to set.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "race/camera/CarFollow.h"

class ObjectsActivatorExample final : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}

  void OnStart() override;
};
