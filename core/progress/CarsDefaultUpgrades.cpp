/*
 * Builds a corrected copy of the saved cars and puts it back in one go. UpdateSettings takes the
 * records from ProgressManager, adjusts cars 0 to 4 by their position in the array, then hands the
 * whole array to SetCars and saves. The edits touch only the component's own CarUpgrades member
 * until SetCars runs, so leaving before that call would lose them.
 */
#include "core/progress/CarsDefaultUpgrades.h"

#include <algorithm>

#include "core/SingleInstance.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(CarsDefaultUpgrades);

namespace {

constinit NamedInstance<CarsDefaultUpgrades> theDefaults{"DarDefaults"};

void AtLeast(int& value, int least) { value = std::max(value, least); }

void OwnDecal3(ProgressManager::CarUpgrades& car) {
  // A list of three or fewer decals has no index 3, so it is left as it is.
  if (car.boughtDecals.size() > 3) car.boughtDecals[3] = true;
}

}  // namespace

CarsDefaultUpgrades& CarsDefaultUpgrades::instance() { return theDefaults.get(); }

void CarsDefaultUpgrades::UpdateSettings() {
  // A copy, not a reference; cars() has already turned old ram values of 0 into 1.
  CarUpgrades = ProgressManager::cars();
  for (size_t i = 0; i < CarUpgrades.size() && i <= 4; ++i) {
    ProgressManager::CarUpgrades& car = CarUpgrades[i];
    // Runs before the switch, so car 0, which has no case of its own, gets this change too.
    car.activeColor = -1;
    switch (i) {
      case 1:
        OwnDecal3(car);
        car.activeDecal = 3;
        AtLeast(car.boughtWheels, 2);
        AtLeast(car.boughtAbsorbers, 2);
        AtLeast(car.boughtWeapons, 2);
        break;
      case 2:
      case 3:
        OwnDecal3(car);
        car.activeDecal = 3;
        // Set outright rather than raised, unlike cars 1 and 4: a stored 2 and a stored 7 both
        // become 6.
        car.boughtWheels = car.boughtAbsorbers = car.boughtWeapons = 6;
        car.engineActLev = car.nitroActLev = car.armorActLev = 6;
        std::fill(car.ramSkiner.begin(), car.ramSkiner.end(), 1);
        break;
      case 4:
        OwnDecal3(car);
        AtLeast(car.activeDecal, 3);
        // The pointers let one loop raise seven fields: a 1 becomes 4, while a 6 stays 6.
        for (int* level : {&car.boughtWheels, &car.boughtAbsorbers, &car.boughtWeapons, &car.engineActLev,
                           &car.nitroActLev, &car.armorActLev, &car.activeWheel})
          AtLeast(*level, 4);
        break;
      default:
        break;
    }
  }
  ProgressManager::SetCars(CarUpgrades);
  ProgressManager::Save(ProgressManager::SaveType::CarUpgrades);
}
