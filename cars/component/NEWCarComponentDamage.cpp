/*
 * Registers the damage component with the engine and defines no behaviour.
 */
#include "cars/component/NEWCarComponentDamage.h"

#include <algorithm>

#include "cars/component/NEWCar2DHealthModuleBase.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(NEWCarComponentDamage);
