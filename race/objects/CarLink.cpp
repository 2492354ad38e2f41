#include "race/objects/CarLink.h"

// The cars answer through their controllers once they are in the game; until then there is no
// player car and no opponent, and every question finds none.
engine::Transform* CarLink::PlayerWeaponTarget() { return nullptr; }

void CarLink::ChangePlayerHealth(float) {}

bool CarLink::DamagePlayerCarOf(engine::SceneObject&, float) { return false; }

bool CarLink::DamageOpponentOf(engine::SceneObject&, float, bool& killed) {
  killed = false;
  return false;
}
