#pragma once
// The car selection's logic: one record per car (owned, upgradable, ready to unlock, prices and
// the four figures of its panel), the unlock rules, the purchase of car 1 for coins (also on entry)
// and the pick of a car, which opens its garage. It draws nothing: the car selection view derives
// from it and fills in the hooks.
//
// Car 1 is bought once level 9 of pack 2 is won (highlighted one level earlier); car 4 is granted
// by the level map at the end of the tournament; cars 0, 2 and 3 are always owned.
//
// Main thread only.
#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "core/tables/CarData.h"
#include "core/tables/CarsValues.h"
#include "core/tables/ShopData.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/UiText.h"

class CarSelectModel : public engine::Component {
 public:
  struct CarInfoPanel {
    std::string Name;
    bool isBuyed = false;
    bool isUpgradeAvalible = false;
    bool isPurchaseAvalible = false;
    int CoinsPrice = 0;
    int StarsPrice = 0;
    int CupsPrice = 0;
    int EngineChar = 0;
    int RocketChar = 0;
    int TurboChar = 0;
    int HealthChar = 0;
  };

  static constexpr int kCars = 5;
  static constexpr const char* kUnlockedClickedKey = "CarSelectUnlockedClicked_";

  void OnStart() override;

  /// Loads the five price tables and takes the progress's car records.
  void AutoInit();
  /// Rebuilds the five records.
  void UpdateInfo();

  bool isUpgradeAvalible(int car) const;
  bool isPurchaseAvalible(int car);
  /// The four figures of car `id`'s panel, from its start and upgrade tables and saved levels.
  void GetCarChar(CarInfoPanel& c, int id) const;
  /// The figures from the car's start values, upgrade values and saved record.
  static void CarChar(CarInfoPanel& c, const CarsValues::StartData& start, const CarData& upgrades,
                      const ProgressManager::CarUpgrades& record);

  /// Won missions over packs 1 to 5.
  int TotalStars();
  /// First places over packs 1 to 5.
  int TotalCups();
  int TotalCoins() const;

  /// On entry: buys car 1 when it is unlocked and the coins pay for it.
  void CheckAutoBuy();
  void BuyCar(int num);
  /// An owned car becomes the active car and its garage opens; any other is offered for unlock.
  void CarSellected(int num);
  void Back();

  // The hooks; every base body is empty.
  virtual void InitView() {}
  virtual void NoEnoughtCups(int need, int have) { (void)need, (void)have; }
  virtual void CompleatNemesis(int progress, int max) { (void)progress, (void)max; }
  virtual void TempRefresh() {}
  virtual void ShowCoinsPanel() {}
  virtual void ShowEarnStarsWindow(int stars) { (void)stars; }

  /// Level 9 of pack 2 has its mission won or its first place: car 1 may be bought.
  static bool Car1Unlocked();

  /// Car 1's cups count up on its panel after a second of real time, over the car selection
  /// view's cups animator (nothing starts it).
  engine::Routine waitAndAnimateCups(bool onlyLoop);
  /// Writes "count/max" into `t` every four frames, from `from` up to `to`.
  static engine::Routine AnimateText(engine::Ref<engine::UiText> t, int from, int to, int max);

  std::vector<CarInfoPanel> CarsInfo;
  /// The progress's car records (not copies); set by AutoInit.
  std::vector<ProgressManager::CarUpgrades>* CarUpgrades = nullptr;
  std::vector<ShopData> PriceData;
  int _totalStars = 0;
  int _totalCups = 0;
  int _totalCoins = 0;
};
