#pragma once

#include "engine/core/Transform.h"
#include "race/objects/props/movers/TransformChanging.h"

/// TransformChanging that eases `Target`'s scale towards the finish point, silently.
class Appear1 : public TransformChanging {
 protected:
  void PlayStartSound() override {}
  engine::Routine Change() override;
};
