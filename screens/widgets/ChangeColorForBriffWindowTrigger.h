/*
 * Marks an object's image for tinting: ChangeColorForBriffWindow collects these markers from its
 * hierarchy and sets the colour through the reference held here.
 */
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiImage.h"

class ChangeColorForBriffWindowTrigger final : public engine::Component {
 public:
  /// Its own image, taken when it starts.
  engine::Ref<engine::UiImage> Images;

  template <class V>
  void Fields(V&) {}

  void OnCreate() override;
  void OnStart() override;
};
