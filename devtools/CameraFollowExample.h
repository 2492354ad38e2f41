/*
 * Declares a component that holds a reference to the followed transform; OnStart sets it again,
 * replacing a value loaded through Fields.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "race/camera/CarFollow.h"

class CameraFollowExample final : public engine::Component {
 public:
  engine::Ref<engine::Transform> Player;

  template <class V>
  void Fields(V& v) {
    v("Player", Player);
  }

  void OnStart() override;
  void OnFrame() override;
};
