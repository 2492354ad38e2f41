/*
 * Widens the inherited filter to opponents' cars; freeing the body and the DisableLayer handling
 * stay in the base class.
 */
#include "race/objects/props/releasers/Freezer.h"

#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(Freezer);

using engine::SceneObject;

bool Freezer::ReactsTo(const SceneObject& other) const {
  return OnLayer(other, GameLayers::kCar) || OnLayer(other, GameLayers::kEnemyCar);
}
