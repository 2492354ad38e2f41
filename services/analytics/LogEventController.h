#pragma once
// The publisher's event logger: the install-day events (7, 14, 21 and 28 days after the first
// start), the played-games milestones and the events of the ad bridge go to the native activity's
// event log. In the ads facade's test mode (AdsController::TEST) they only become log lines. It sits
// on the kept ad-layer object of the first scene and runs its install-day check when that object
// starts. Main thread only.
#include <string_view>

#include "engine/core/Component.h"

namespace KTR {

class LogEventController : public engine::Component {
 public:
  /// Sends one event with its value (the game's are all empty) to the native activity.
  static void LogEvent(std::string_view v, std::string_view value);
  /// Stores the install date on the first start; later sends each install-day event once, when due.
  void LogEventInstalledDay();
  /// Counts a played game and sends the milestones of all runs and of this run.
  static void LogEventPlayGame();

  void OnStart() override { LogEventInstalledDay(); }

 private:
  /// Games counted by LogEventPlayGame in this run.
  static inline int _count_gameplay_per_one = 0;
};

}  // namespace KTR
