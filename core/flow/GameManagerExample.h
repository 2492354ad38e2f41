/*
 * A component that sets up the GAMEexample manager when it starts.
 */
#pragma once

#include <string>

#include "core/flow/GameManagerBase.h"
#include "engine/core/Component.h"

class GameManagerExample final : public engine::Component {
 public:
  void OnStart() override;
};
