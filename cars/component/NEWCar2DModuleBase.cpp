#include "cars/component/NEWCar2DModuleBase.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

void NEWCar2DModuleBase::SetModuleEnabled(bool value) {
  bool rising = value && !_enabled;
  _enabled = value;
  if (rising) onModuleEnable();
}

void NEWCar2DModuleBase::SetModuleInited(bool value) {
  bool rising = value && !_inited;
  _inited = value;
  if (rising) onModuleInited();
}

Barrel& BarrelOf(engine::Component& module, engine::Ref<Barrel>& kept) {
  // A store of its own: two modules on one object never share one by accident.
  if (!kept) kept = module.object().AddComponent<Barrel>();
  return *kept;
}
