/*
 * Declares a follow component that owns its offset and zoom tools by value, so they live as long
 * as it does.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "race/camera/CarFollow.h"
#include "race/camera/FollowSystem.h"

class CameraExample final : public FollowSystem {
 public:
  Offset offset;
  Zoom zoom;

  template <class V>
  void Fields(V&) {}

  void OnStart() override;
};
