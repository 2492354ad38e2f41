#pragma once
// Puts the desktop stand-ins of every device service in place, for the app at start-up.
#include <filesystem>

#include "engine/device/DesktopActivity.h"

namespace engine::device {

struct DesktopServicesOptions {
  /// The app's data folder: pending notifications, remote values and consent live there.
  std::filesystem::path dataFolder;
  /// `--ads available|none`.
  AdsReadiness ads = AdsReadiness::Available;
  /// Open http(s) addresses in the browser; off, they are only logged.
  bool openUrlsInBrowser = true;
};

/// Installs the desktop activity, notifications, remote configuration, game services,
/// localisation runtime and device.
void InstallDesktopServices(const DesktopServicesOptions& options);

}  // namespace engine::device
