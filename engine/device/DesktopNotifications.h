#pragma once
// Local notifications on a desktop: nothing pops up, but the pending ones are kept in a JSON file
// in the data folder, so they survive a restart as a phone's do, and `gravelrush --notifications`
// lists them. The file is an array of {"id", "title", "text", "due" ("yyyy-MM-dd HH:mm:ss", UTC),
// "sound"}. Main thread only.
#include <iosfwd>
#include <optional>
#include <string_view>

#include "engine/device/Notifications.h"
#include "engine/store/DataFolder.h"

namespace engine {

class DesktopNotifications final : public Notifications {
 public:
  static constexpr std::string_view kFileName = "notifications.json";

  /// Keeps its notifications in memory only.
  DesktopNotifications() = default;
  /// Keeps them in the folder's "notifications.json", reading what it holds now. A file that
  /// cannot be read is an error in the log and the list starts empty.
  explicit DesktopNotifications(DataFolder folder);

  void Schedule(int id, const std::string& title, const std::string& text, double delaySeconds,
                bool sound) override;
  void Cancel(int id) override;
  void CancelAll() override;
  std::vector<LocalNotification> Pending() const override;

 private:
  void Save();

  std::optional<DataFolder> folder_;
  std::vector<LocalNotification> notifications_;  // by due time; shown ones are dropped on save
};

namespace device {

/// Writes the notifications pending in a data folder, one line each ("<id>  <due> UTC  <sound or
/// silent>  <title>: <text>"), or "No pending notifications." (for `gravelrush --notifications`).
void ListNotifications(const DataFolder& folder, std::ostream& out);

}  // namespace device

}  // namespace engine
