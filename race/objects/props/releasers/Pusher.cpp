/*
 * Registers Pusher as a component; its behaviour comes wholly from Deblocker.
 */
#include "race/objects/props/releasers/Pusher.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"

ENGINE_REGISTER_COMPONENT(Pusher);
