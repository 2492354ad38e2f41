/*
 * Writes the values it is handed straight to the bars and the rockets label, skipping a widget
 * that is not set.
 */
#include "screens/hud/LablesControll.h"

#include <cmath>
#include <string>

#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(LablesControll);

void LablesControll::ChangeHealthLable(float m) {
  if (HealthSlider) HealthSlider->SetFillAmount(m);
}

void LablesControll::ChangeHTurboLable(float m) {
  if (TurboSlider) TurboSlider->SetFillAmount(m);
}

void LablesControll::ChangeRocketsLable(float m) {
  // 2.9 reads 2.
  if (RocketsLable) RocketsLable->SetText(std::to_string(static_cast<long long>(std::trunc(m))));
}
