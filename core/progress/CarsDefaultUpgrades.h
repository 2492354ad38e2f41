#pragma once
// Forces each car's standard outfit into its saved upgrades: paint, decal, rams and the least
// levels a car comes with, so that no saved value below a car's minimum survives the car-select
// screen, which runs it at every refresh. It lives on "DarDefaults" in the current scene and also
// runs when it starts. Main thread only.
#include <vector>

#include "core/progress/ProgressManager.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

class CarsDefaultUpgrades : public engine::Component {
 public:
  /// The saved car records the outfits are applied to, taken anew at each run.
  std::vector<ProgressManager::CarUpgrades> CarUpgrades;

  /// The live component of the current scene, made when there is none.
  static CarsDefaultUpgrades& instance();

  /// Applies the outfits of cars 0 to 4 to the saved upgrades and saves the progress.
  void UpdateSettings();

  void OnStart() override { UpdateSettings(); }
};
