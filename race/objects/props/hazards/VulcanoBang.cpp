/*
 * Shows the volcano effect at each new contact with the player car or an opponent.
 */
#include "race/objects/props/hazards/VulcanoBang.h"

#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/objects/props/PropContacts.h"
#include "race/pools/Pool.h"

ENGINE_REGISTER_COMPONENT(VulcanoBang);

using engine::SceneObject;

void VulcanoBang::OnContactBegin(const engine::Collision2D& collision) {
  const SceneObject& other = collision.object();
  if (!IsPlayerCarPart(other) && !other.CompareTag("CarEnemy")) return;
  const engine::Transform* parent = transform().parent();
  // The effect sits one unit along +x from the parent, or from this object if it has none: a
  // parent at (4, 2, 0) gives (5, 2, 0).
  const engine::Vector3 at = (parent ? parent->position() : transform().position()) + engine::Vector3{1, 0, 0};
  Pool::Animate(Pool::Explosion::vulcano, at);
}
