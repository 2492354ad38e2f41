#pragma once
// The garage's logic for the active car: its price table, the purchase of upgrade levels, rams and
// decals, the mechanic achievements, Play (one race's fuel, or a rewarded video in the tournament)
// and Back. It draws nothing: the garage view derives from it and fills in the hooks. Every
// purchase changes the active car's saved record in place and saves the progress.
//
//   if (!shop.EngineUpgrade()) ...  // short of coins: ShowCoinsPanel(true) was called
//
// Main thread only.
#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "core/tables/ShopData.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class UIShopModel : public engine::Component {
 public:
  struct CarInfoPanel {
    std::string Name;
    /// The active car's entry of the saved progress (not a copy).
    ProgressManager::CarUpgrades* CarUpgrades = nullptr;
    ShopData PriceData;
  };

  /// Whether the level after `level` exists in `prices` and `coins` pay for it.
  static bool CanBuyNext(int level, const std::vector<int>& prices, int coins);

  void OnStart() override;

  /// Reads the active car, its price table and its saved record.
  void AutoInit();

  // The hooks; the view overrides InitView, ShowCoinsPanel and RefreshStats.
  virtual void InitView() {}
  /// The coins tab (true) or the fuel tab (false) of the coins-and-fuel window.
  virtual void ShowCoinsPanel(bool isCoins) { (void)isCoins; }
  virtual void ShowEarnStarsWindow(int stars) { (void)stars; }
  /// After every change: saves the progress.
  virtual void RefreshStats();

  bool CanEngineUpgrade() const;
  bool EngineUpgrade();
  bool CanHealthUpgrade() const;
  bool HealthUpgrade();
  bool CanAbsorbUpgrade() const;
  bool AbsorbUpgrade();
  bool CanNitroUpgrade() const;
  bool NitroUpgrade();
  bool CanWheelsUpgrade() const;
  bool WheelsUpgrade();
  bool CanRocketsUpgrade() const;
  bool RocketsUpgrade();

  bool CanRamUpgrade(int num) const;
  /// True also for a ram already owned (nothing is charged).
  bool RamUpgrade(int num);
  bool CanDecalUpgrade(int num) const;
  /// True also for a decal already owned, which is put on the car again for free.
  bool DecalUpgrade(int num);

  /// Both Play buttons. A second tap while a start is pending or a video request is open is ignored.
  void OnPlayBtnClick();
  /// Half a second of real time, "car_gas", then the race scene through the loading screen.
  engine::Routine StartRace();
  /// "Levels" while a tournament race with the lent car waits, else "CarSelect".
  void Back();

  /// The value the three mechanic achievements report: the levels of car 0, plus those of cars 1
  /// and 4 above their delivered levels when they are bought.
  static int MechanicValue();
  void CheckUpgradesAchievements();
  /// Marks the first purchase under "fisrtUpgrade".
  static void SendFirstUpgrade();

  int TotalCoins() const;
  void SetTotalCoins(int coins);
  int CurrentCar() const;
  std::string ActiveCarName() const;
  /// Won missions over packs 1 to 4.
  int TotalStars();

  /// A Play is being carried out (video asked for, or the race about to load).
  bool startPending() const { return startPending_; }

  int _totalStars = 0;
  CarInfoPanel CarInfo;

  static constexpr const char* kFirstUpgradeKey = "fisrtUpgrade";

 protected:
  /// The active car's saved record (AutoInit must have run).
  ProgressManager::CarUpgrades& Car() const { return *CarInfo.CarUpgrades; }

 private:
  bool CanLevelUp(int ProgressManager::CarUpgrades::*level, const std::vector<int> ShopData::*prices) const;
  bool LevelUp(int ProgressManager::CarUpgrades::*level, int ProgressManager::CarUpgrades::*fitted,
               const std::vector<int> ShopData::*prices, const char* label);
  void Purchased(const char* sound, const char* label);
  void BeginStart();

  bool startPending_ = false;
  /// The waiting start charged a race's fee.
  bool feeCharged_ = false;
};
