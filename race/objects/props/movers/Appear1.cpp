/*
 * Reuses the base class's easing on Target's scale instead of its position.
 */
#include "race/objects/props/movers/Appear1.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(Appear1);

engine::Routine Appear1::Change() { return EaseTowardsFinish(true); }
