#pragma once
// What the game asks of the device itself: the app's id, opening a URL in the browser or store,
// keeping the screen awake, quitting, and the ad SDK's consent metadata (stored by the SDK, so it
// outlives a reset of the game's own settings). Only the thread in the world calls it (the frames'
// thread; a launch's first frame may be made on another while the window opens).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

#include "engine/store/DataFolder.h"

namespace engine {

class Device {
 public:
  virtual ~Device() = default;

  /// The app's identifier (store pages are addressed by it).
  virtual std::string AppId() const = 0;
  virtual void OpenUrl(std::string_view url) = 0;
  virtual void SetKeepScreenAwake(bool awake) = 0;
  virtual bool KeepScreenAwake() const = 0;
  /// The app's window is open (called on its thread, which the window system's calls keep to):
  /// what the device holds for the window applies from now on.
  virtual void WindowOpened() {}
  /// Asks the app to close; the frame loop ends at the end of the frame.
  virtual void Quit() = 0;
  virtual bool QuitRequested() const = 0;
  /// A consent record for the ad SDK: category ("gdpr"), key ("consent") and value ("true").
  virtual void SetAdConsentMetadata(std::string_view category, std::string_view key, std::string_view value) = 0;
  virtual std::optional<std::string> AdConsentMetadata(std::string_view category, std::string_view key) const = 0;
  /// Whether the device has a network to reach servers through (a phone's "no connection" state).
  /// By default: some interface other than the loopback one is up and has an address.
  virtual bool NetworkReachable() const;

  /// The installed device; by default a desktop one that keeps consent in memory and opens nothing.
  static Device& Current();
  /// Installs a device (nullptr: the default). Returns the one installed before.
  static std::shared_ptr<Device> Install(std::shared_ptr<Device> device);
};

class DesktopDevice final : public Device {
 public:
  static constexpr std::string_view kConsentFileName = "ad_consent.json";

  struct Options {
    /// The app's store id (the app's identity gives it).
    std::string appId;
    /// Where the consent metadata is kept: "ad_consent.json" of this folder ({"category": {"key":
    /// "value"}}); none: in memory.
    std::optional<DataFolder> folder;
    /// Open http and https addresses in the desktop's browser (xdg-open). Off: only log them.
    bool openUrlsInBrowser = false;
    /// What Quit does besides raising the quit flag (the app ends its frame loop here).
    std::function<void()> quit;
  };

  DesktopDevice() : DesktopDevice(Options{}) {}
  explicit DesktopDevice(Options options);
  ~DesktopDevice() override;

  std::string AppId() const override { return options_.appId; }
  /// Logs the address; opens it only when asked to and only for http and https.
  void OpenUrl(std::string_view url) override;
  /// Holds the screen saver off while the window is up (from WindowOpened on: the first frame may
  /// be made on another thread while the window opens).
  void SetKeepScreenAwake(bool awake) override;
  bool KeepScreenAwake() const override { return keepAwake_; }
  void WindowOpened() override;
  /// Raises the quit flag and runs the app's quit action.
  void Quit() override;
  bool QuitRequested() const override { return quit_; }
  void SetAdConsentMetadata(std::string_view category, std::string_view key, std::string_view value) override;
  std::optional<std::string> AdConsentMetadata(std::string_view category, std::string_view key) const override;

 private:
  void Reap(bool wait);

  Options options_;
  bool keepAwake_ = false;
  bool keepAwakeAsked_ = false;
  bool windowOpen_ = false;
  bool quit_ = false;
  std::map<std::string, std::map<std::string, std::string>> consent_;
  std::vector<pid_t> browsers_;
};

}  // namespace engine
