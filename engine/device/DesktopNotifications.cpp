/*
 * Keeps scheduled notifications in a list ordered by due time and, when given a folder, mirrors it
 * to a JSON file. The file is read once at construction; after that each change edits the list in
 * memory and Save rewrites the file whole. Entries whose time has come count as shown: Save drops
 * them, while Pending and the listing only filter them out of a copy.
 */
#include "engine/device/DesktopNotifications.h"

#include <algorithm>
#include <climits>
#include <ostream>

#include "engine/core/ContentFields.h"
#include "engine/core/Log.h"
#include "engine/device/CurrentInstance.h"
#include "engine/device/JsonFile.h"

namespace engine {

namespace {

constexpr std::string_view kDueFormat = "yyyy-MM-dd HH:mm:ss";

std::string TextOf(const nlohmann::json& item, const char* key) {
  auto it = item.find(key);
  return it != item.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::vector<LocalNotification> Read(const DataFolder& folder) {
  std::vector<LocalNotification> list;
  std::string file = device::DataFileName(folder, DesktopNotifications::kFileName);
  auto json = device::ReadDataJson(folder, DesktopNotifications::kFileName);
  if (!json) return list;
  if (!json->is_array()) {
    Log::Error(file + ": expected an array of notifications");
    return list;
  }
  for (size_t i = 0; i < json->size(); ++i) {
    const auto& item = (*json)[i];
    std::string place = file + ": notification " + std::to_string(i);
    // The object test comes first because value() throws on anything else. For a non-object the id
    // stays empty, which also stops the check below before it reaches "due". The bounds are those
    // of int, for the cast further down.
    const auto id = item.is_object() ? JsonInteger(item.value("id", nlohmann::json()), INT_MIN, INT_MAX) : std::nullopt;
    if (!id || !item.value("due", nlohmann::json()).is_string()) {
      Log::Error(place + ": expected an object with a whole-number \"id\" and a \"due\" time");
      continue;
    }
    auto due = DateTime::Parse(item["due"].get<std::string>(), kDueFormat);
    if (!due) {
      Log::Error(place + ": \"due\" is not a time of the form " + std::string(kDueFormat));
      continue;
    }
    LocalNotification n;
    n.id = static_cast<int>(*id);
    n.title = TextOf(item, "title");
    n.text = TextOf(item, "text");
    n.due = *due;
    // Sound is on unless the field is exactly false: a missing field, null or 0 leaves it on.
    n.sound = !item.contains("sound") || item["sound"] != false;
    list.push_back(std::move(n));
  }
  // The sort is stable, so entries due at the same second keep the file's order.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.due < b.due; });
  return list;
}

std::vector<LocalNotification> NotShownYet(std::vector<LocalNotification> list) {
  DateTime now = Clock::UtcNow();
  // A notification due exactly now already counts as shown.
  std::erase_if(list, [&](const LocalNotification& n) { return n.due <= now; });
  return list;
}

}  // namespace

Notifications& Notifications::Current() {
  return *device::SlotOf<Notifications, DesktopNotifications>().Get();
}

std::shared_ptr<Notifications> Notifications::Install(std::shared_ptr<Notifications> notifications) {
  return device::SlotOf<Notifications, DesktopNotifications>().Install(std::move(notifications));
}

// folder_ is declared before notifications_, so it is set by the time Read uses it; the parameter
// has been moved from by then.
DesktopNotifications::DesktopNotifications(DataFolder folder)
    : folder_(std::move(folder)), notifications_(Read(*folder_)) {}

void DesktopNotifications::Schedule(int id, const std::string& title, const std::string& text, double delaySeconds,
                                    bool sound) {
  std::erase_if(notifications_, [&](const LocalNotification& n) { return n.id == id; });
  // A negative delay counts as zero. Such an entry is due at once, so Save below drops it again
  // unless the clock steps back in between.
  LocalNotification n{id, title, text, Clock::UtcNow().AddSeconds(std::max(delaySeconds, 0.0)), sound};
  // The new entry goes after those with the same due time: among dues 10, 20, 20 and 30, a new 20
  // lands just before the 30.
  auto at = std::upper_bound(notifications_.begin(), notifications_.end(), n.due,
                             [](DateTime due, const LocalNotification& other) { return due < other.due; });
  notifications_.insert(at, std::move(n));
  Save();
}

void DesktopNotifications::Cancel(int id) {
  std::erase_if(notifications_, [&](const LocalNotification& n) { return n.id == id; });
  Save();
}

void DesktopNotifications::CancelAll() {
  notifications_.clear();
  Save();
}

std::vector<LocalNotification> DesktopNotifications::Pending() const { return NotShownYet(notifications_); }

void DesktopNotifications::Save() {
  // Trimmed before the folder test, so a list held in memory only sheds its shown entries too.
  notifications_ = NotShownYet(std::move(notifications_));
  if (!folder_) return;
  nlohmann::json list = nlohmann::json::array();
  for (const auto& n : notifications_)
    list.push_back({{"id", n.id}, {"title", n.title}, {"text", n.text}, {"due", n.due.Format(kDueFormat)},
                    {"sound", n.sound}});
  // The file is replaced as a whole, so entries that Read skipped as malformed are gone after the
  // first successful save.
  folder_->Write(kFileName, list.dump(2) + "\n");  // a failure is logged by the folder
}

namespace device {

// Works from the file alone and does not write it back, so entries already due are left out of the
// output but stay in the file.
void ListNotifications(const DataFolder& folder, std::ostream& out) {
  auto pending = NotShownYet(Read(folder));
  if (pending.empty()) {
    out << "No pending notifications.\n";
    return;
  }
  for (const auto& n : pending)
    out << n.id << "  " << n.due.Format(kDueFormat) << " UTC  " << (n.sound ? "sound" : "silent") << "  " << n.title
        << ": " << n.text << '\n';
}

}  // namespace device

}  // namespace engine
