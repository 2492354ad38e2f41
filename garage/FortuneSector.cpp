/*
 * Registers FortuneSector with the engine's component registry so it exists as a component.
 */
#include "garage/FortuneSector.h"

#include "engine/core/Registry.h"
#include "garage/Fortune.h"

ENGINE_REGISTER_COMPONENT(FortuneSector);
