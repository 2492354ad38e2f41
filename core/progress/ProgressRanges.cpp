// The ranges of the saved numbers: a save edited by hand, damaged, or written by another version
// may hold values that read as numbers but that the game cannot use (a car number past the car
// table, an upgrade level before the price row, fuel no tank holds). Each such value takes the
// nearest sound one when the progress is loaded.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Saturating.h"
#include "core/progress/ProgressManager.h"
#include "core/tables/Config.h"
#include "core/tables/ShopData.h"

void ProgressManager::CheckRanges() {
  using Cars = std::vector<CarUpgrades>;
  const long long lastCar = static_cast<long long>(p_cars.size()) - 1;
  auto game = [](std::string_view field, auto& value, long long least, long long most) {
    KeepInRange<Game>("p_game", "", field, value, least, most);
  };
  game("RealActiveCar", p_game.RealActiveCar, 0, lastCar);
  game("activeCar", p_game.activeCar, 0, lastCar);
  game("activeTurnireCar", p_game.activeTurnireCar, 0, lastCar);
  // Every count within the bounds its additions keep (core/Saturating.h), so that whatever reads
  // here can be added to, summed and shown.
  game("currency", p_game.currency, 0, kMostCount);
  // Fuel above the tank's maximum is fuel bought or won and stays; past what the tank holds to
  // the unit it would no longer read back as itself.
  game("energy", p_game.energy, 0, kMostFuel);
  game("freespins", p_game.freespins, 0, kMostCount);
  game("losePodryad", p_game.losePodryad, 0, kMostCount);
  Statistics& statistics = p_game.statistics;
  game("statistics.killsByRocket", statistics.killsByRocket, 0, kMostCount);
  game("statistics.flipsDone", statistics.flipsDone, 0, kMostCount);
  game("statistics.coinsEarned", statistics.coinsEarned, 0, kMostCount);
  game("statistics.killsByRam", statistics.killsByRam, 0, kMostCount);
  game("statistics.totalKills", statistics.totalKills, 0, kMostCount);

  for (size_t n = 0; n < p_cars.size(); ++n) {
    CarUpgrades& car = p_cars[n];
    const std::string place = "car " + std::to_string(n);
    auto field = [&](std::string_view name, int& value, long long least, long long most) {
      KeepInRange<Cars>("p_cars", place, name, value, least, most);
    };
    // A level is an entry of its price row; the row's length is the level past the last price,
    // which the cars that come fully fitted are given. The car's table is read only for a level
    // outside the rows' usual length, so that a sound save reads no table.
    const ShopData usual;
    std::optional<ShopData> prices;
    auto level = [&](std::string_view name, int& value, const std::vector<int> ShopData::*row) {
      const long long most = static_cast<long long>((usual.*row).size());
      if (value >= 0 && value <= most) return;
      if (!prices) prices = Config::Load<ShopData>("ShopPricesCar" + std::to_string(n));
      field(name, value, 0, static_cast<long long>((*prices.*row).size()));
    };
    level("armorActLev", car.armorActLev, &ShopData::Armor);
    level("engineActLev", car.engineActLev, &ShopData::Engine);
    level("nitroActLev", car.nitroActLev, &ShopData::Nitro);
    level("boughtWheels", car.boughtWheels, &ShopData::Wheels);
    level("activeWheel", car.activeWheel, &ShopData::Wheels);
    level("boughtAbsorbers", car.boughtAbsorbers, &ShopData::Absorbers);
    level("activeAbsorber", car.activeAbsorber, &ShopData::Absorbers);
    level("boughtWeapons", car.boughtWeapons, &ShopData::Weapons);
    level("activeWeapon", car.activeWeapon, &ShopData::Weapons);
    // -1: no colour or decal chosen.
    field("activeColor", car.activeColor, -1, static_cast<long long>(car.boughtColors.size()) - 1);
    field("activeDecal", car.activeDecal, -1, static_cast<long long>(car.boughtDecals.size()) - 1);
    field("activeRam", car.activeRam, 0, static_cast<long long>(car.ramSkiner.size()) - 1);
  }

  KeepInRange<Levels>("p_levels", "", "active_pack", p_levels.active_pack, 1, kPacks);
  KeepInRange<Levels>("p_levels", "", "active_level", p_levels.active_level, 1, kLevelsInPack);

  using C = ForChalenges;
  static constexpr std::pair<std::string_view, int C::*> kChallengeCounts[] = {
      {"killEnemy", &C::killEnemy},     {"makeFlip", &C::makeFlip}, {"collectedCoins", &C::collectedCoins},
      {"collectedCup", &C::collectedCup}, {"revard", &C::revard},     {"kilkist", &C::kilkist}};
  auto challenge = [](std::string_view place, ForChalenges& c) {
    for (const auto& [field, count] : kChallengeCounts)
      KeepInRange<Settings>("p_settings", place, field, c.*count, 0, kMostCount);
  };
  for (size_t i = 0; i < p_settings.dailyChal.size(); ++i)
    challenge("dailyChal " + std::to_string(i), p_settings.dailyChal[i]);
  challenge("weekChal", p_settings.weekChal);
  challenge("monthChal", p_settings.monthChal);
}
