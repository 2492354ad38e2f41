/*
 * Looks for one upgrade that the current coins can pay for, stopping at the first found. The
 * public method settles which cars count, and the private one compares each car's levels with its
 * price table.
 */
#include "core/progress/UpgragesChecker.h"

#include <string>
#include <vector>

#include "core/tables/Config.h"
#include "core/progress/ProgressManager.h"
#include "core/tables/ShopData.h"

namespace {

bool Bought(int car) {
  const std::vector<bool>& bought = ProgressManager::game().boughtCars;
  // A list too short to hold the car counts it as not bought.
  return car < static_cast<int>(bought.size()) && bought[car];
}

/// The price of the level after `level` is paid by `coins`; no such level counts as not.
bool NextPaid(const std::vector<int>& prices, int level, int coins) {
  // With three prices, level 1 tests prices[2], while level 2 gives 3, past the end, so nothing is
  // left to buy. Level -1 tests the first price.
  const long next = static_cast<long>(level) + 1;
  return next >= 0 && next < static_cast<long>(prices.size()) && prices[next] <= coins;
}

}  // namespace

bool UpgragesChecker::IsAnyUpgradeAvailable(int carNum, bool ignoreUnBounghtCar) {
  const int coins = ProgressManager::game().currency;
  if (carNum >= 0) {
    if (carNum >= kCars || (!Bought(carNum) && !ignoreUnBounghtCar)) return false;
    return IsAnyUpgradeAvailableFor(carNum, coins);
  }
  for (int car = 0; car < kCars; ++car)
    if ((ignoreUnBounghtCar || Bought(car)) && IsAnyUpgradeAvailableFor(car, coins)) return true;
  return false;
}

bool UpgragesChecker::IsAnyUpgradeAvailableFor(int car, int coins) {
  const ProgressManager::CarUpgrades& up = ProgressManager::cars()[car];
  const ShopData prices = Config::Load<ShopData>("ShopPricesCar" + std::to_string(car));
  if (NextPaid(prices.Engine, up.engineActLev, coins) || NextPaid(prices.Armor, up.armorActLev, coins) ||
      NextPaid(prices.Absorbers, up.boughtAbsorbers, coins) || NextPaid(prices.Nitro, up.nitroActLev, coins) ||
      NextPaid(prices.Wheels, up.boughtWheels, coins) || NextPaid(prices.Weapons, up.boughtWeapons, coins))
    return true;
  // Rams are not climbed level by level: each of the first four whose entry is not 1 is held
  // against its own price, whatever the others hold.
  for (size_t ram = 0; ram < 4 && ram < up.ramSkiner.size(); ++ram)
    if (up.ramSkiner[ram] != 1 && ram < prices.Ram1.size() && prices.Ram1[ram] <= coins) return true;
  return false;
}
