/*
 * Answers typed reads from a JSON object held in memory, converting where the stored type allows
 * and otherwise giving the caller's default. Each desktop fetch ends in Complete, which replaces
 * the values only on success and then tells the listeners.
 */
#include "engine/device/RemoteConfig.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/device/CurrentInstance.h"
#include "engine/device/JsonFile.h"

namespace engine {

RemoteConfig& RemoteConfig::Current() { return *device::SlotOf<RemoteConfig, DesktopRemoteConfig>().Get(); }

std::shared_ptr<RemoteConfig> RemoteConfig::Install(std::shared_ptr<RemoteConfig> config) {
  return device::SlotOf<RemoteConfig, DesktopRemoteConfig>().Install(std::move(config));
}

int RemoteConfig::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  std::optional<long long> number;
  // JSON booleans are not numbers to the library, so they need their own case. A fraction such as
  // 2.5 matches no case and gives the default.
  if (it->is_boolean()) number = it->get<bool>() ? 1 : 0;
  else if (it->is_number_integer()) number = it->get<long long>();
  else if (it->is_string()) number = Text::ParseInt(it->get<std::string>());
  // Out of range gives the default instead of a cut-off number: 3000000000 does not fit a 32-bit
  // int.
  if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
    return defaultValue;
  return static_cast<int>(*number);
}

bool RemoteConfig::GetBool(std::string_view key, bool defaultValue) const {
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  if (it->is_boolean()) return it->get<bool>();
  if (it->is_number()) return it->get<double>() != 0;
  if (it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    if (text == "true") return true;
    if (text == "false") return false;
  }
  return defaultValue;
}

void RemoteConfig::Complete(bool fetched, nlohmann::json values) {
  // A failed fetch keeps the values of the last good one.
  if (fetched) values_ = std::move(values);
  fetchCompleted.Raise(fetched);
}

void DesktopRemoteConfig::Fetch() {
  if (!folder_) return Complete(false, {});
  auto json = device::ReadDataJson(*folder_, kFileName);
  // Valid JSON of another kind, such as an array, counts as a failed fetch, since reads look
  // values up by key.
  if (json && !json->is_object()) {
    Log::Error(device::DataFileName(*folder_, kFileName) + ": expected an object of keys and values");
    json.reset();
  }
  bool fetched = json.has_value();
  Complete(fetched, fetched ? std::move(*json) : nlohmann::json::object());
}

}  // namespace engine
