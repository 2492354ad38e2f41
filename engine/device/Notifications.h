#pragma once
// Local notifications: one-shot notifications by id, shown by the device after a delay even when
// the game is closed; cancel by id or all of them.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"

namespace engine {

struct LocalNotification {
  int id = 0;
  std::string title;
  std::string text;
  /// When the device shows it (UTC).
  DateTime due;
  bool sound = true;
};

class Notifications {
 public:
  virtual ~Notifications() = default;

  /// Schedules a notification `delaySeconds` from now; one with the same id is replaced.
  virtual void Schedule(int id, const std::string& title, const std::string& text, double delaySeconds,
                        bool sound) = 0;
  virtual void Cancel(int id) = 0;
  virtual void CancelAll() = 0;
  /// Those not shown yet, by due time.
  virtual std::vector<LocalNotification> Pending() const = 0;

  /// The installed service; by default one that keeps its notifications in memory only.
  static Notifications& Current();
  /// Installs a service (nullptr: the in-memory default). Returns the one installed before.
  static std::shared_ptr<Notifications> Install(std::shared_ptr<Notifications> notifications);
};

}  // namespace engine
