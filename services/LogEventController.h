#pragma once
// The publisher's event logger: the install-day events (7, 14, 21 and 28 days after the first
// start), the played-games milestones and the events of the ad bridge go to the native activity's
// event log. In test mode they only become log lines. It sits on an object of a start-up scene and
// runs its install-day check when that object starts. Main thread only.
#include <string_view>

#include "engine/core/Component.h"

namespace KTR {

class LogEventController : public engine::Component {
 public:
#ifdef NDEBUG
  static constexpr bool kDevelopmentBuild = false;
#else
  static constexpr bool kDevelopmentBuild = true;
#endif
  /// Test mode: events are written to the log and not sent. On in development builds.
  static inline bool TEST = kDevelopmentBuild;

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
