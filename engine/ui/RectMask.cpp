/*
 * Registers the clipping component with the engine; it adds no logic of its own.
 */
#include "engine/ui/RectMask.h"

#include "engine/core/Registry.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RectMask);

}  // namespace engine
