#pragma once
// Remote configuration: integers and booleans by key, each read with a default, and a completion
// report after each fetch whatever its outcome. Values count from the fetch that brought them;
// before any, every read gives its default. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/Event.h"
#include "engine/store/DataFolder.h"

namespace engine {

class RemoteConfig {
 public:
  virtual ~RemoteConfig() = default;

  /// A whole number (a boolean reads as 1 or 0, a numeric text as its number); else the default.
  int GetInt(std::string_view key, int defaultValue) const;
  /// A boolean (a number reads as non-zero, "true"/"false" as themselves); else the default.
  bool GetBool(std::string_view key, bool defaultValue) const;

  /// Fetches the values; `fetchCompleted` is raised when it is over.
  virtual void Fetch() = 0;

  /// Raised after each fetch, with whether it brought values.
  Event<bool> fetchCompleted;

  /// The installed service; by default a desktop one without a file (every read gives its default).
  static RemoteConfig& Current();
  /// Installs a service (nullptr: the default). Returns the one installed before.
  static std::shared_ptr<RemoteConfig> Install(std::shared_ptr<RemoteConfig> config);

 protected:
  /// Ends a fetch: the values of a JSON object become the current ones (when fetched), then
  /// `fetchCompleted` is raised.
  void Complete(bool fetched, nlohmann::json values);

 private:
  nlohmann::json values_ = nlohmann::json::object();
};

/// The desktop's remote configuration: a fetch reads an optional JSON object of keys and values
/// from a file in the data folder, and reports completion before it returns. A missing file
/// fetches nothing; a malformed one is an error in the log and fetches nothing.
class DesktopRemoteConfig final : public RemoteConfig {
 public:
  static constexpr std::string_view kFileName = "remote_config.json";

  /// No folder: every fetch completes without values.
  DesktopRemoteConfig() = default;
  /// Reads "remote_config.json" of the folder.
  explicit DesktopRemoteConfig(DataFolder folder) : folder_(std::move(folder)) {}

  void Fetch() override;

 private:
  std::optional<DataFolder> folder_;
};

}  // namespace engine
