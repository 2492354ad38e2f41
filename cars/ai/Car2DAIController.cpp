#include "cars/ai/Car2DAIController.h"

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(Car2DAIController);

bool Car2DAIController::OnMessage(std::string_view message, const std::any& argument) {
  if (message != "ChangeHealth") return false;
  if (const float* dmg = std::any_cast<float>(&argument)) HealthModule.ChangeHealth(*dmg);
  return true;
}
