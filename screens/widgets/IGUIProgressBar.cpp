/*
 * Registers the progress bar component, whose data and accessors are in the header.
 */
#include "screens/widgets/IGUIProgressBar.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(IGUIProgressBar);
