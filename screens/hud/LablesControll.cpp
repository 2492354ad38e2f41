#include "screens/hud/LablesControll.h"

#include <cmath>
#include <string>

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(LablesControll);

void LablesControll::ChangeHealthLable(float m) {
  if (HealthBar) HealthBar->SetFillAmount(m);
}

void LablesControll::ChangeHTurboLable(float m) {
  if (TurboBar) TurboBar->SetFillAmount(m);
}

void LablesControll::ChangeRocketsLable(float m) {
  if (RocketsLabel) RocketsLabel->SetText(std::to_string(static_cast<long long>(std::trunc(m))));
}
