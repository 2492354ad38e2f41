/*
 * Registers the component with the engine; the class itself overrides no callbacks.
 */
#include "race/objects/props/movers/MagicCircle.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(MagicCircle);
