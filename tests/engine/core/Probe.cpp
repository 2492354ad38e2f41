/*
 * Makes Probe known to the engine's component registry through the registration macro.
 */
#include "tests/engine/core/Probe.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(Probe);
