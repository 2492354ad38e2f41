/*
 * Declares a component with nothing to load from scene data: its Fields visitor is empty.
 */
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class test final : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;
};
