/*
 * Registers the component; its one frame callback, which flips `direction`, is in the header.
 */
#include "race/objects/props/movers/RockingTransform.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

ENGINE_REGISTER_COMPONENT(RockingTransform);
