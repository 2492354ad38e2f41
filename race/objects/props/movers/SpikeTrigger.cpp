/*
 * Passes the player car's entry on to the linked spike, whose onActivate ignores it while the
 * spike's isFly is still set.
 */
#include "race/objects/props/movers/SpikeTrigger.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(SpikeTrigger);

using engine::Collider2D;

void SpikeTrigger::OnTriggerBegin(Collider2D& other) {
  if (IsPlayerCarPart(other.object()))
    if (SpikeController* s = spike.get()) s->onActivate();
}
