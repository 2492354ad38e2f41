#pragma once
// Prices of one car, table "ShopPricesCar" + car number. Entry k of a level's price array is the
// price of level k; entry 0 is the level the car comes with and is never charged.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace SerializableClasses {

class ShopData {
 public:
  static constexpr std::string_view XmlName = "ShopData";

  std::string CarName;
  int CarPrice = 0;
  /// Stars (won missions) and cups (first places) the car asks for.
  int CarStars = 0;
  int CarCups = 0;
  std::vector<int> Armor = std::vector<int>(6);
  std::vector<int> Engine = std::vector<int>(6);
  std::vector<int> Nitro = std::vector<int>(6);
  std::vector<int> Wheels = std::vector<int>(6);
  std::vector<int> Absorbers = std::vector<int>(6);
  std::vector<int> Weapons = std::vector<int>(6);
  std::vector<int> Colors = std::vector<int>(8);
  std::vector<int> Decals = std::vector<int>(4);
  std::vector<int> Ram1 = std::vector<int>(4);
  std::vector<int> Ram2 = std::vector<int>(4);

  template <class V>
  void Fields(V& v) {
    v("CarName", CarName);
    v("CarPrice", CarPrice);
    v("CarStars", CarStars);
    v("CarCups", CarCups);
    v("Armor", Armor);
    v("Engine", Engine);
    v("Nitro", Nitro);
    v("Wheels", Wheels);
    v("Absorbers", Absorbers);
    v("Weapons", Weapons);
    v("Colors", Colors);
    v("Decals", Decals);
    v("Ram1", Ram1);
    v("Ram2", Ram2);
  }
};

}  // namespace SerializableClasses

using SerializableClasses::ShopData;
