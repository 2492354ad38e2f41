#pragma once
// Puts the desktop stand-ins of every device service in place. The app does it at start-up
// through its hooks (DeviceHooks.cpp); `--notifications` lists the pending notifications instead.
#include <functional>

#include "engine/device/DesktopActivity.h"
#include "engine/store/DataFolder.h"

namespace engine::device {

struct DesktopServicesOptions {
  /// The app's store id, which the device answers.
  std::string appId;
  /// `--ads available|none`.
  AdsReadiness ads = AdsReadiness::Available;
  /// The activity's delays count on the frames' timeline, which the app advances before each frame.
  bool frameClock = false;
  /// Open http(s) addresses in the browser; off, they are only logged.
  bool openUrlsInBrowser = false;
  /// What the device's Quit does (the app ends its frame loop).
  std::function<void()> quit;
};

/// Installs the desktop activity, notifications, remote configuration, game services, social
/// login, localisation runtime and device; their files live in `folder`.
void InstallDesktopServices(const DataFolder& folder, const DesktopServicesOptions& options);

/// Puts the defaults back (the activity's thread ends here).
void RemoveDesktopServices();

}  // namespace engine::device
