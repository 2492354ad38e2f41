#pragma once
// The fuel (energy): a barrel with a maximum that refills by one unit per restore period of
// wall-clock time, also while the game is closed. A race costs `eachStart`; fuel bought or won may
// go above the maximum. While the barrel is not full a local notification (id 2) is scheduled for
// the moment it will be full again.
//
// The fuel and the start of the refill clock are saved in the Game record ("energy" and
// "lastAddedDate", the latter a stored stamp in `dddateFormat`, see StoredStamp). The
// logic is one component on "_gameEnergy", kept across scenes. Main thread only.
//
// A race's fee is pending from its charge until the race's set-up has made the player's car
// (RaceStarted); then it is spent. Until then anything that ends the start (a set-up that gives
// up, a load that ends on another scene, leaving the garage while its start waits, a race scene
// that is not there) gives it back, once (GiveBackRaceFuel). The pending fee has a settings-store
// entry of its own, saved with the charge, so a run that ends before the set-up (a scene that does
// not read, a kill) gives it back when the fuel logic is made at the next start.
#include <string>
#include <vector>

#include "core/Saturating.h"
#include "core/fuel/cBarrel.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/legacy/Widget.h"

class GameEnergyLogic : public engine::Component {
 public:
  /// The most fuel the tank holds (overflow included), as every count of fuel stops there.
  static constexpr int kMostFuel = ::kMostFuel;

  /// The fuel's configuration, from PriceConfig's energy record at creation.
  class GameEnergy {
   public:
    int maximum = 50;
    /// The fuel one race costs.
    int eachStart = 5;
    /// Minutes per refilled unit.
    int restoreTime = 3;
    /// Fuel and coin price of fuel packs 1 to 4 (index pack - 1).
    std::vector<int> values = std::vector<int>(5);
    std::vector<int> prices = std::vector<int>(5);
  };

  /// A label a scene may set on the logic; nothing reads it (the screens show FuelTimer themselves).
  engine::Ref<engine::legacy::Label> label;
  /// "mm:ss" until the next unit; written each frame while the barrel is not full.
  std::string FuelTimer;
  /// While set, races cost nothing (the cheat menu).
  bool isDebug = false;
  /// Seconds per unit.
  float restoreTime = 10;
  Car2DCompomentsNamespace::cBarrel barrel;
  GameEnergy energyConfig;
  std::string oldDateFormat = "dd.MM HH:mm:ss";
  std::string dddateFormat = "yyyy.dd.MM HH:mm:ss";
  /// Seconds since the refill clock started, as the last frame measured it.
  double timeSpan = 0;
  /// The notification's name in the saved notification list.
  std::string notificationName = "BarrelNotification";

  /// The fuel logic, made (and set up) on first use.
  static GameEnergyLogic& instance();
  /// Makes sure the fuel logic exists.
  static bool Init();
  /// Replaces the fuel logic by a new one that reads its configuration again (after a reset of
  /// the progress or a social login).
  static void Reset();

  /// The fuel, overflow included, fractions cut off.
  int Energy() const { return static_cast<int>(barrel.Volume()); }
  /// Sets the bounded part of the barrel, unclamped; the overflow stays.
  void SetEnergy(int value) { barrel.SetVolume(static_cast<float>(value)); }
  bool isEnoughForRace() const { return Energy() >= energyConfig.eachStart; }
  /// Charges one race; false (and nothing charged) when there is too little fuel.
  bool GetFuelForRace();
  /// Adds fuel (above the maximum too) and returns the new fuel.
  int AddFuel(int amount);
  /// The race charged for could not start: its fee goes back into the tank. Nothing once that
  /// race's set-up has made the car, or when nothing is pending.
  static void GiveBackRaceFuel();
  /// The race charged for has its car: its fee is spent.
  static void RaceStarted();
  /// Whether a race's fee waits for its set-up.
  static bool RaceFuelPending();
  /// The settings-store entry of the pending fee.
  static constexpr const char* kPendingRaceFuelKey = "pendingRaceFuel";

  const std::vector<int>& Values() const { return energyConfig.values; }
  const std::vector<int>& Prices() const { return energyConfig.prices; }
  int GetEachStart() const { return energyConfig.eachStart; }
  int GetMaximum() const { return energyConfig.maximum; }
  double GetTotalTime() const { return timeSpan; }
  float GetRestoreTime() const { return restoreTime; }

  /// When the barrel will be full: the refill clock's start plus the missing units' periods.
  engine::DateTime nextFullBarrel();
  /// The start of the refill clock, read from the Game record once and cached. Nothing stored
  /// (a first run), or a text that reads in neither form, starts the clock now with a full barrel.
  engine::DateTime lastAddedDate();
  /// Stores the start of the refill clock in the Game record.
  void SetlastAddedDate(engine::DateTime value);
  /// Cancels the full-barrel notification and, while the barrel is not full, schedules it again
  /// a frame later. `changed`: the clock's start is written to the record first.
  void AddNotificationOfFullBarrel(bool changed);

  void OnCreate() override;
  void OnFrame() override;

 private:
  /// The smallest date: the stored text has not been read yet.
  engine::DateTime p_lastDate;

  engine::Routine NotificationOfFullBarrel();
  /// Gives the pending race fee back (once) and logs `why`.
  void GiveBackPendingFee(const char* why);
};
