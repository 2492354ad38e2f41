/*
 * Records or replays a ghost by stepping one shared record from a routine. Both start methods stop
 * the previous routine first, so recording and playback never step the record together.
 */
#include "cars/component/NEWCar2DGhostModuleBase.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(NEWCar2DGhostModuleBase);

void NEWCar2DGhostModuleBase::Init(const std::vector<engine::Ref<engine::Transform>>& wheels, engine::Transform* body,
                                   const std::string& key, int engine, int nitro, int armour, int wheel, int absorber,
                                   const std::vector<int>& rams, int decal, int color) {
  record.Init(wheels, body, key, engine, nitro, armour, wheel, absorber, rams, decal, color);
  SetModuleInited(true);
}

void NEWCar2DGhostModuleBase::StartRecording() {
  SetModuleEnabled(true);
  // Without a record name the module is enabled but no recording starts.
  if (record._recordName.empty()) return;
  record.isWrite = true;
  step_.Stop();
  step_ = StartRoutine(UpdateModule());
}

void NEWCar2DGhostModuleBase::StartPlay() {
  SetModuleEnabled(true);
  if (!record.LoadRecord()) return;
  record.isWrite = false;
  step_.Stop();
  step_ = StartRoutine(UpdateModule());
}

engine::Routine NEWCar2DGhostModuleBase::UpdateModule() {
  while (moduleInited()) {
    // A disabled module skips the step but keeps waiting, so Resume carries on from the same
    // place; a false result from StepFrame ends the routine for good.
    if (moduleEnabled() && !record.StepFrame()) co_return;
    co_await engine::NextPhysicsStep{};
  }
}

void NEWCar2DGhostModuleBase::SaveRecord(float t) { StartRoutine(SaveLater(t)); }

engine::Routine NEWCar2DGhostModuleBase::SaveLater(float t) {
  co_await engine::WaitSeconds{t};
  record.SaveRecord();
}
