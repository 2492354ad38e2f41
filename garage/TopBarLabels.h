#pragma once
// The coins and fuel of the garage's and the car selection's top bars: the coins as a number; the
// fuel as its text, or the unlimited-fuel sign in its place while the fuel is unlimited (the text
// is written in both cases).
#include <string>

#include "core/progress/ProgressManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiText.h"

namespace TopBarLabels {

inline void SetCoins(engine::UiText* coinsLabel, int coins) {
  if (coinsLabel) coinsLabel->SetText(std::to_string(coins));
}

inline void SetFuel(engine::SceneObject* infinityFuel, engine::UiText* fuelLabel, const std::string& fuel) {
  const bool infinite = ProgressManager::game().isInfinite;
  if (infinityFuel) infinityFuel->SetActive(infinite);
  if (fuelLabel) {
    fuelLabel->object().SetActive(!infinite);
    fuelLabel->SetText(fuel);
  }
}

}  // namespace TopBarLabels
