/*
 * Logs writes to the use flag and answers an update request with false after a short wait counted
 * in physics steps.
 */
#include "devtools/DebugSceneModel.h"

#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"

ENGINE_REGISTER_COMPONENT(DebugSceneModel);

void DebugSceneModel::SetIsUse(bool value) {
  _isUse = value;
  engine::Log::Info(std::string("used: ") + (value ? "True" : "False"));
}

void DebugSceneModel::UpdateNode(std::function<void(bool)> callback) {
  _hasNewVersion = false;
  StartRoutine(AfterSteps(std::move(callback)));
}

engine::Routine DebugSceneModel::AfterSteps(std::function<void(bool)> callback) {
  float waited = 0;
  // The margin absorbs rounding in the sum: with steps of 0.02, fifteen are enough even if they
  // add up to slightly under 0.3.
  while (waited < 0.3f - 1e-4f) {
    co_await engine::NextPhysicsStep{};
    waited += engine::Time::fixedDeltaTime();
  }
  if (callback) callback(false);
}
