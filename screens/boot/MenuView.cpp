/*
 * Registers the component with the engine; its header holds the rest.
 */
#include "screens/boot/MenuView.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(MenuView);
