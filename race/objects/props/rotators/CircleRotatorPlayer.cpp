/*
 * Replaces the wheel-layer test with IsPlayerCarPart; the one-time turn itself is inherited from
 * CircleRotator.
 */
#include "race/objects/props/rotators/CircleRotatorPlayer.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(CircleRotatorPlayer);

bool CircleRotatorPlayer::ReactsTo(const engine::SceneObject& other) const { return IsPlayerCarPart(other); }
