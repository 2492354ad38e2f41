/*
 * Copies Obj's local position, so the two coincide in the world only under matching parent
 * transforms.
 */
#include "race/objects/props/movers/PositionRecovery.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(PositionRecovery);

void PositionRecovery::OnLateFrame() {
  if (engine::Transform* o = Obj.get()) transform().SetLocalPosition(o->localPosition());
}
