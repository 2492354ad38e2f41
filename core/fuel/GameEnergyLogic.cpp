#include "core/fuel/GameEnergyLogic.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "core/settings/PriceConfig.h"
#include "core/progress/ProgressManager.h"
#include "core/progress/StoredStamp.h"
#include "core/Saturating.h"
#include "core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/device/Localization.h"
#include "engine/store/SettingsStore.h"
#include "services/notifications/NotificationsWrapper.h"

ENGINE_REGISTER_COMPONENT(GameEnergyLogic);

namespace {

constexpr int kNotificationId = 2;
constexpr const char* kNotificationTitle = "Gravelrush";
constexpr const char* kNotificationText = "Your gas has refilled in Gravelrush. Let's go race!";

engine::DateTime Now() { return engine::Clock::Now(); }

constinit NamedInstance<GameEnergyLogic> theLogic{"_gameEnergy", {.keep = true}};

// How far ahead of the clock a saved refill time may be and still be waited for.
constexpr double kMostAheadSeconds = 24 * 60 * 60;

engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }

/// The pending race fee as stored (0: none). A value no charge leaves (a damaged store) is dropped
/// with a warning rather than poured into the tank.
int StoredRaceFee() {
  const char* key = GameEnergyLogic::kPendingRaceFuelKey;
  if (!Store().HasKey(key)) return 0;
  const int fee = Store().GetInt(key);
  if (fee > 0 && fee <= GameEnergyLogic::kMostFuel) return fee;
  engine::Log::Warning(std::string("Fuel: the saved ") + key + " " + std::to_string(fee) + " is outside 1 … " +
                       std::to_string(GameEnergyLogic::kMostFuel) + "; nothing is given back");
  Store().DeleteKey(key);
  return 0;
}

}  // namespace

GameEnergyLogic& GameEnergyLogic::instance() { return theLogic.get(); }

bool GameEnergyLogic::Init() {
  instance();
  return true;
}

void GameEnergyLogic::Reset() {
  if (GameEnergyLogic* old = theLogic.live()) {
    // It goes at the end of the frame; until then it must not refill alongside the new one.
    old->SetEnabled(false);
    old->world().Destroy(old->object());
  }
  theLogic.Reset();
  instance();
}

void GameEnergyLogic::OnCreate() {
  const PriceConfig::Energy& energy = PriceConfig::instance().energy;
  energyConfig.maximum = energy.maxValue;
  energyConfig.eachStart = energy.eachStart;
  energyConfig.restoreTime = energy.restoreTime;
  energyConfig.values = {energy.fuelPack1, energy.fuelPack2, energy.fuelPack3, energy.fuelPack4};
  energyConfig.prices = {energy.fuelPack1Price, energy.fuelPack2Price, energy.fuelPack3Price, energy.fuelPack4Price};
  const std::optional<std::string>& socialId = ProgressManager::facebook().fb_id();
  if (socialId && !socialId->empty()) energyConfig.maximum = AddFuelUnits(energyConfig.maximum, 10);

  barrel.maxVolume = static_cast<float>(energyConfig.maximum);
  SetEnergy(ProgressManager::game().energy);
  restoreTime = static_cast<float>(energyConfig.restoreTime) * 60.0f;

  if (barrel.Volume() >= barrel.maxVolume) {
    ProgressManager::Notifications& notifications = ProgressManager::notifications();
    const int id = notifications.GetNotificationId(notificationName);
    NotificationsWrapper::Clear(id);
    notifications.Remove(id);
    ProgressManager::SetNotifications(notifications);
  }
  // The fee of a race charged for in a run that ended before the race's set-up made the car.
  GiveBackPendingFee("the race charged for in the last run did not start");
}

engine::DateTime GameEnergyLogic::lastAddedDate() {
  if (p_lastDate != engine::DateTime()) return p_lastDate;
  ProgressManager::Game& game = ProgressManager::game();
  const std::string& stored = game.lastAddedDate;
  std::optional<engine::DateTime> date;
  if (!stored.empty()) {
    date = StoredStamp::Read(stored, dddateFormat);
    // The older form has no year: it is the current one.
    if (!date) date = StoredStamp::Read(std::to_string(Now().year()) + "." + stored, dddateFormat);
    if (!date)
      engine::Log::Warning("Fuel: the saved refill time " + engine::Text::Quote(stored) +
                           " does not read; the refill clock starts now with a full barrel");
  }
  if (!date) {
    // A first run (or an unreadable time): a full barrel, and the clock from now on.
    date = StoredStamp::Read(StoredStamp::Write(Now(), dddateFormat), dddateFormat);
    barrel.SetVolume(barrel.maxVolume);
    game.energy = Energy();
    ProgressManager::SetGame(game);
  }
  if (date->SecondsSince(Now()) > kMostAheadSeconds) {
    // A clock set back a little shows a longer period until it catches up; a time further ahead
    // (a damaged save, a clock that was years off) would hold the refill off for as long.
    engine::Log::Warning("Fuel: the saved refill time " + engine::Text::Quote(stored) +
                         " is more than a day ahead of the clock; the refill clock starts now");
    SetlastAddedDate(*StoredStamp::Read(StoredStamp::Write(Now(), dddateFormat), dddateFormat));
    return p_lastDate;
  }
  p_lastDate = *date;
  return p_lastDate;
}

void GameEnergyLogic::SetlastAddedDate(engine::DateTime value) {
  ProgressManager::Game& game = ProgressManager::game();
  game.lastAddedDate = StoredStamp::Write(value, dddateFormat);
  ProgressManager::SetGame(game);
  p_lastDate = value;
}

engine::DateTime GameEnergyLogic::nextFullBarrel() {
  const engine::DateTime now = Now();
  const double missing = (barrel.maxVolume - barrel.Volume()) * static_cast<double>(restoreTime);
  return now.AddSeconds(missing - now.SecondsSince(lastAddedDate()));
}

void GameEnergyLogic::OnFrame() {
  if (barrel.Volume() >= barrel.maxVolume) return;
  const engine::DateTime now = Now();
  timeSpan = now.SecondsSince(lastAddedDate());
  if (timeSpan > restoreTime) {
    // A period of 0 refills at once.
    int amount = restoreTime > 0 ? static_cast<int>(timeSpan / restoreTime) : static_cast<int>(barrel.maxVolume);
    if (barrel.Volume() + static_cast<float>(amount) > barrel.maxVolume)
      amount = static_cast<int>(barrel.maxVolume) - Energy();
    // The clock restarts before the fuel goes in, so the notification that AddFuel schedules
    // counts the missing units from now. What was left of the unfinished period is dropped.
    SetlastAddedDate(now);
    AddFuel(amount);
  }
  const long long left = std::max(0LL, static_cast<long long>(std::trunc(restoreTime - timeSpan)));
  FuelTimer = engine::Text::FormatPadded(left / 60 % 60, 2) + ":" + engine::Text::FormatPadded(left % 60, 2);
}

bool GameEnergyLogic::GetFuelForRace() {
  if (isDebug || ProgressManager::game().isInfinite) return true;
  if (barrel.Volume() < static_cast<float>(energyConfig.eachStart)) return false;
  // No refill time builds up while full: the clock starts with the first unit missing.
  if (barrel.Volume() >= barrel.maxVolume) SetlastAddedDate(Now());
  const int before = Energy();
  const float taken = barrel.Use(static_cast<float>(energyConfig.eachStart));
  SetEnergy(before - static_cast<int>(taken));
  // Stored beside the charge, so the save that holds the one holds the other. Charges before the
  // race has its car add up: whatever was taken goes back if it never comes.
  if (before > Energy())
    Store().SetInt(kPendingRaceFuelKey, AddFuelUnits(StoredRaceFee(), before - Energy()));
  ProgressManager::Game& game = ProgressManager::game();
  game.energy = Energy();
  ProgressManager::SetGame(game);
  AddNotificationOfFullBarrel(true);
  return true;
}

int GameEnergyLogic::AddFuel(int amount) {
  // The tank stops at the most it holds to the unit, so the fuel never reads as something else.
  barrel.Restore(static_cast<float>(AddFuelUnits(Energy(), amount) - Energy()));
  ProgressManager::Game& game = ProgressManager::game();
  game.energy = Energy();
  ProgressManager::SetGame(game);
  // A single refilled unit leaves the scheduled notification as it is.
  if (amount != 1) AddNotificationOfFullBarrel(true);
  return Energy();
}

// Without a live fuel logic nothing was charged in this run: a stored fee is an older run's, which
// the logic gives back when it is made.
void GameEnergyLogic::GiveBackRaceFuel() {
  if (GameEnergyLogic* logic = theLogic.live()) logic->GiveBackPendingFee("the race did not start");
}

void GameEnergyLogic::RaceStarted() {
  if (theLogic.live()) Store().DeleteKey(kPendingRaceFuelKey);
}

bool GameEnergyLogic::RaceFuelPending() { return theLogic.live() && StoredRaceFee() > 0; }

void GameEnergyLogic::GiveBackPendingFee(const char* why) {
  const int fee = StoredRaceFee();
  if (fee == 0) return;
  Store().DeleteKey(kPendingRaceFuelKey);
  AddFuel(fee);
  engine::Log::Info(std::string("Fuel: ") + why + "; its " + std::to_string(fee) + " fuel is given back");
}

void GameEnergyLogic::AddNotificationOfFullBarrel(bool changed) {
  if (changed) SetlastAddedDate(lastAddedDate());
  StartRoutine(NotificationOfFullBarrel());
}

engine::Routine GameEnergyLogic::NotificationOfFullBarrel() {
  ProgressManager::Notifications& before = ProgressManager::notifications();
  NotificationsWrapper::Clear(before.GetNotificationId(notificationName));
  before.Remove(std::string_view(notificationName));
  const double delay = nextFullBarrel().SecondsSince(Now());
  if (delay <= 0 || barrel.Volume() >= barrel.maxVolume) {
    ProgressManager::SetNotifications(before);
    co_return;
  }
  co_await engine::NextFrame{};
  const std::string text = engine::Localization::Current().GetText(kNotificationText).value_or(kNotificationText);
  const int id = NotificationsWrapper::ScheduleLocalNotification(kNotificationId, kNotificationTitle, text,
                                                                 static_cast<int>(delay), true, 0);
  ProgressManager::Notifications& notifications = ProgressManager::notifications();
  notifications.Add(id, notificationName);
  ProgressManager::SetNotifications(notifications);
}
