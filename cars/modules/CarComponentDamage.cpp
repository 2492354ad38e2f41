#include "cars/modules/CarComponentDamage.h"

#include <algorithm>

#include "cars/modules/Car2DHealthModuleBase.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/Tournament.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

ENGINE_REGISTER_COMPONENT(CarComponentDamage);

float CarComponentDamage::HitDamage(float speed) const {
  // The tournament's cars are sturdier against one another's hits than the field is.
  float divisor = IsTournament(ProgressManager::levels().active_pack) ? 3.0f : 5.0f;
  return speed / divisor;
}
