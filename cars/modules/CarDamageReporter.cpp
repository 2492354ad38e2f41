/*
 * Turns a contact into a negative damage event, then passes the collision on.
 */
#include "cars/modules/CarDamageReporter.h"

#include <algorithm>

#include "cars/modules/Car2DHealthModuleBase.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

void CarDamageReporter::OnContactBegin(const engine::Collision2D& collision) {
  // Without a damage listener, CollisEvent is not raised either.
  if (!_isInit || ElementDamageEvent.empty() || !collision.collider) return;
  ElementDamageEvent.Raise(_index, -HitDamage(collision.relativeVelocity.Length()));
  if (!CollisEvent.empty()) CollisEvent.Raise(collision, false);
}
