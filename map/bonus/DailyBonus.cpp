/*
 * Keeps the daily bonus streak as a stored time and day number, and derives everything else from
 * the clock on each call. Reading is not free of effects: asking for availability or the day can
 * create the start point or restart a lapsed streak. Reminders are tracked separately, by name, in
 * the saved progress.
 */
#include "map/bonus/DailyBonus.h"

#include "core/settings/PriceConfig.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/device/Localization.h"
#include "engine/store/SettingsStore.h"
#include "services/notifications/NotificationsWrapper.h"

namespace {

engine::SettingsStore& Store() { return engine::SettingsStore::Current(); }

constexpr int kNotificationId = 1;
constexpr int kReminderSeconds = 86'400;
constexpr const char* kReminderKey = "Your daily bonus is ready. Get it!";

}  // namespace

engine::Event<>& DailyBonus::OnCollected() {
  static engine::Event<> event = [] {
    engine::Event<> e;
    e.Add([] {});
    return e;
  }();
  return event;
}

engine::DateTime DailyBonus::lastCollectedDB() {
  const std::string stored = Store().GetString(keyLastCollected, "");
  if (!stored.empty()) {
    if (auto parsed = engine::DateTime::Parse(stored, dateTimeFormat)) return *parsed;
    // Only this class writes the key, so a text that does not read was damaged outside the game;
    // it counts as no collection at all rather than stopping the bonus for good.
    engine::Log::Warning("DailyBonus: the stored \"" + std::string(keyLastCollected) + "\" (" + engine::Text::Quote(stored) +
                         ") does not read; the bonus starts over");
  }
  // A delay of 30 minutes puts the start 23.5 hours back, so the first bonus opens half an hour
  // from now.
  const engine::DateTime start =
      engine::Clock::Now().AddDays(-1).AddSeconds(PriceConfig::instance().dailyBonus.firstRewardDelay * 60.0);
  SetLastCollectedDB(start);
  Store().SetInt(keyDaysRunning, 1);
  // The stored text has whole seconds; hand back what a later read will give.
  return engine::DateTime::Parse(start.Format(dateTimeFormat), dateTimeFormat).value_or(start);
}

void DailyBonus::SetLastCollectedDB(engine::DateTime value) {
  Store().SetString(keyLastCollected, value.Format(dateTimeFormat));
}

double DailyBonus::HoursSinceLastCollected() {
  return engine::Clock::Now().SecondsSince(lastCollectedDB()) / 3600.0;
}

// The hours are read first because that call may itself store day 1. After a lapse the time key is
// deleted, so the next read makes a new start point.
int DailyBonus::daysRunning() {
  if (HoursSinceLastCollected() >= 48) {
    Store().SetInt(keyDaysRunning, 1);
    Store().DeleteKey(keyLastCollected);
  }
  return Store().GetInt(keyDaysRunning, 0);
}

bool DailyBonus::isAvailable() { return HoursSinceLastCollected() >= 24; }

// The stored day is used as it is, so a lapse counts only if daysRunning() ran beforehand. Day 4
// becomes 5, and day 5 becomes 1.
void DailyBonus::Collect(const std::string& /*notificationText*/) {
  SetLastCollectedDB(engine::Clock::Now());
  const int day = Store().GetInt(keyDaysRunning, 1);
  Store().SetInt(keyDaysRunning, day + 1 > 5 ? 1 : day + 1);
  OnCollected().Raise();
}

void DailyBonus::AddNotifications(const std::string& /*text*/) {
  // The key is itself the English text, shown when there is no translation.
  const std::string message = engine::Localization::Current().GetText(kReminderKey).value_or(kReminderKey);
  const int id =
      NotificationsWrapper::ScheduleLocalNotification(kNotificationId, "Gravelrush", message, kReminderSeconds, true, 1);
  // The id returned by the scheduler is what gets saved, as ResetAllNofifications cancels by it.
  ProgressManager::Notifications record = ProgressManager::notifications();
  record.Add(id, std::string(notificationName));
  ProgressManager::SetNotifications(record);
}

void DailyBonus::ResetAllNofifications() {
  ProgressManager::Notifications record = ProgressManager::notifications();
  // The id has to be looked up before the entry is removed.
  NotificationsWrapper::Clear(record.GetNotificationId(notificationName));
  record.Remove(notificationName);
  ProgressManager::SetNotifications(record);
}
