/*
 * Registers Rotate; the turning itself is written inline in its header.
 */
#include "race/objects/props/rotators/Rotate.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(Rotate);
