#pragma once
// Remote configuration: integers and booleans by key, each read with a default, and a completion
// report after each fetch whatever its outcome. Values count from the fetch that brought them;
// before any, every read gives its default. Main thread only.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class RemoteConfig {
 public:
  using CompletedListener = std::function<void(bool fetched)>;

  virtual ~RemoteConfig() = default;

  /// A whole number (a boolean reads as 1 or 0, a numeric text as its number); else the default.
  int GetInt(std::string_view key, int defaultValue) const;
  /// A boolean (a number reads as non-zero, "true"/"false" as themselves); else the default.
  bool GetBool(std::string_view key, bool defaultValue) const;

  /// Fetches the values; the completion listeners run when it is over.
  virtual void Fetch() = 0;

  /// Subscribes to the completion report; the id removes the subscription.
  int AddCompletedListener(CompletedListener listener);
  void RemoveCompletedListener(int id);

  /// The installed service; by default a desktop one without a file (every read gives its default).
  static RemoteConfig& Current();
  /// Installs a service (nullptr: the default). Returns the one installed before.
  static std::shared_ptr<RemoteConfig> Install(std::shared_ptr<RemoteConfig> config);

 protected:
  /// Makes the values of a JSON object the current ones and runs the completion listeners.
  void Complete(bool fetched, nlohmann::json values);

 private:
  nlohmann::json values_ = nlohmann::json::object();
  std::map<int, CompletedListener> listeners_;
  int nextListener_ = 1;
};

/// The desktop's remote configuration: a fetch reads an optional JSON object of keys and values
/// from a file in the data folder, and reports completion before it returns. A missing file
/// fetches nothing; a malformed one is an error in the log and fetches nothing.
class DesktopRemoteConfig final : public RemoteConfig {
 public:
  static constexpr std::string_view kFileName = "remote_config.json";

  /// No file: every fetch completes without values.
  DesktopRemoteConfig() = default;
  explicit DesktopRemoteConfig(std::filesystem::path file) : file_(std::move(file)) {}

  void Fetch() override;

 private:
  std::filesystem::path file_;
};

}  // namespace engine
