#pragma once
// Local notifications of the game: the daily bonus schedules id 1, the fuel keeper id 2 (the tank
// is full again), the cheat menu id 3. The device shows them after their delay, even with the game
// closed. Main thread only.
#include <string>

class NotificationsWrapper {
 public:
  /// Schedules notification `id` to appear `time` whole seconds from now, replacing one of the
  /// same id; `sound` turns its sound on. `badges` is not used. Returns `id`.
  static int ScheduleLocalNotification(int id, const std::string& title, const std::string& message, int time,
                                       bool sound, int badges);
  /// Cancels the pending notification with that id (none: nothing happens).
  static void Clear(int id);
  /// Cancels every pending notification of the game.
  static void ClearAll();
  static void HideAllNotifications() {}
};
