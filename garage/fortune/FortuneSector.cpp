/*
 * Registers the prize sector component; its code is all in the header.
 */
#include "garage/fortune/FortuneSector.h"

#include "engine/core/Registry.h"
#include "garage/fortune/Fortune.h"

ENGINE_REGISTER_COMPONENT(FortuneSector);
