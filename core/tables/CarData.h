#pragma once
// Upgrade values of one car, table "CarSettings" + car number. Entry k of an array is upgrade
// level k + 1; level 0 is the car as delivered, whose values are in "CarStartValue_" + number.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace SerializableClasses {

class CarData {
 public:
  static constexpr std::string_view XmlName = "CarData";

  /// The rocket a weapon level fits.
  class Rocket {
   public:
    static constexpr std::string_view XmlName = "Rocket";
    std::string spriteName;
    /// Rockets per volley.
    float number = 0;
    float dmg = 0;

    template <class V>
    void Fields(V& v) {
      v("spriteName", spriteName);
      v("number", number);
      v("dmg", dmg);
    }
  };

  /// Health of every damage part, per armour level.
  std::vector<float> Health = std::vector<float>(6);
  /// Nitro tank capacity per nitro level.
  std::vector<float> Turbo = std::vector<float>(6);
  /// Wheel spin limit (degrees per second) per engine level.
  std::vector<float> Engine = std::vector<float>(6);
  /// Wheel friction per wheel level.
  std::vector<float> Wheels = std::vector<float>(6);
  /// Spring frequency per absorber level.
  std::vector<float> Suspansion = std::vector<float>(6);
  std::vector<std::optional<Rocket>> Rockets = std::vector<std::optional<Rocket>>(6);
  /// Ram damage factor added by each owned ram, by ram index.
  std::vector<float> Ram = std::vector<float>(4);

  template <class V>
  void Fields(V& v) {
    v("Health", Health);
    v("Turbo", Turbo);
    v("Engine", Engine);
    v("Wheels", Wheels);
    v("Suspansion", Suspansion);
    v("Rockets", Rockets);
    v("Ram", Ram);
  }
};

}  // namespace SerializableClasses

using SerializableClasses::CarData;
