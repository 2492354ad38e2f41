/*
 * Deactivates its own object and logs the event when a contact begins with something on the ground
 * layer; other contacts are ignored.
 */
#include "race/objects/props/hazards/ResetCollider.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/props/PropContacts.h"

ENGINE_REGISTER_COMPONENT(ResetCollider);

void ResetCollider::OnContactBegin(const engine::Collision2D& collision) {
  if (!OnLayer(collision.object(), GameLayers::kGround)) return;
  object().SetActive(false);
  engine::Log::Info("ground!");
}
