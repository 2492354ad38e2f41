#pragma once
// Whether the player's coins pay for some next upgrade: the car-select screen and the level map
// show a mark when they do. Prices come from the car's "ShopPricesCar" table; a level whose next
// index lies past the price array has no next level. Paint, decals and the second ram prices do
// not count. Main thread only.
class UpgragesChecker {
 public:
  /// For car `carNum` (0 to 4), or for every car when it is negative. Cars not bought count only
  /// with `ignoreUnBounghtCar`; asked for one that is not, the answer is false.
  static bool IsAnyUpgradeAvailable(int carNum, bool ignoreUnBounghtCar);

 private:
  static constexpr int kCars = 5;
  static bool IsAnyUpgradeAvailableFor(int car, int coins);
};
