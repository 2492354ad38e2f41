/*
 * Registers the group component with the engine, which is all it needs here because the class has
 * no behaviour of its own.
 */
#include "race/objects/ObjectGroup.h"

#include <algorithm>
#include <string>

#include "core/audio/Audio.h"
#include "core/Saturating.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/GameRandom.h"
#include "race/objects/ObjectActor.h"
#include "race/objects/ObjectsActivator.h"
#include "race/objects/props/PropContacts.h"
#include "race/RaceManager.h"
#include "race/terrain/ShadowPool.h"

ENGINE_REGISTER_COMPONENT(ObjectGroup);
