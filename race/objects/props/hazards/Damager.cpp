/*
 * Turns each new contact with a player car part into a health change of minus `damage`, so the
 * default 10 is passed as -10.
 */
#include "race/objects/props/hazards/Damager.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/RaceCars.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(Damager);

void Damager::OnContactBegin(const engine::Collision2D& collision) {
  if (IsPlayerCarPart(collision.object())) RaceCars::ChangePlayerHealth(_carMain, -static_cast<float>(damage));
}
