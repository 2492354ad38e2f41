#pragma once

#include "engine/core/Transform.h"
#include "race/objects/props/movers/TransformChanging.h"

/// TransformChanging that grows `Target` by 0.2 a frame while `_Time` stays above 0, silently.
class Appear : public TransformChanging {
 protected:
  void PlayStartSound() override {}
  engine::Routine Change() override;
};
