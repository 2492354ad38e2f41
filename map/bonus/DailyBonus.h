#pragma once
// The daily bonus rules: when the next bonus may be collected, which day of the five-day streak it
// is, what a collection does to the streak, and the reminder scheduled after one. The whole state
// is two keys of the settings store and the clock; nothing runs in the background. The windows
// show it and grant the coins. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/Event.h"

class DailyBonus {
 public:
  static constexpr std::string_view keyLastCollected = "lastCollected";
  static constexpr std::string_view keyDaysRunning = "daysRunning";
  static constexpr std::string_view notificationName = "dailyBonusNotification";
  /// Local time, 12-hour clock with AM/PM, the same on every device language.
  static constexpr std::string_view dateTimeFormat = "yyyy.MM.dd hh:mm:ss tt";

  /// Raised after every collection. It always holds one handler that does nothing.
  static engine::Event<>& OnCollected();

  /// The time of the last collection. With none stored (a first run, or a lapsed streak) the start
  /// point is made: one day ago plus the first-reward delay, and the streak set to day 1.
  static engine::DateTime lastCollectedDB();
  /// Stores the time in the fixed form; nothing else.
  static void SetLastCollectedDB(engine::DateTime value);
  /// The streak day (1 to 5) whose reward the next collection grants; 0 when none is stored. After
  /// 48 hours without a collection the streak restarts at 1 and the start point is dropped.
  static int daysRunning();
  /// A day or more has passed since the last collection.
  static bool isAvailable();
  /// Marks a collection now and advances the streak (5 wraps to 1); grants nothing and does not
  /// check availability.
  static void Collect(const std::string& notificationText);
  /// Schedules the reminder in 24 hours and records it in the saved notification list.
  static void AddNotifications(const std::string& text);
  /// Cancels the recorded reminder and forgets it.
  static void ResetAllNofifications();

 private:
  /// Hours since the last collection (negative when the clock went back).
  static double HoursSinceLastCollected();
};
