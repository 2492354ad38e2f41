/*
 * Installs the desktop version of each device service into its slot, and empties those slots
 * again. The notifications, remote configuration and device share one data folder; the remaining
 * services are built without it.
 */
#include "engine/device/DesktopServices.h"

#include "engine/device/DesktopNotifications.h"
#include "engine/device/Device.h"
#include "engine/device/GameServices.h"
#include "engine/device/Localization.h"
#include "engine/device/RemoteConfig.h"
#include "engine/device/SocialLogin.h"

namespace engine::device {

void InstallDesktopServices(const DataFolder& folder, const DesktopServicesOptions& options) {
  DesktopActivity::Options activity;
  // Only these two options come from the app; the answer delay and banner sizes keep their
  // defaults.
  activity.readiness = options.ads;
  activity.frameClock = options.frameClock;
  NativeActivity::Install(std::make_shared<DesktopActivity>(activity));
  Notifications::Install(std::make_shared<DesktopNotifications>(folder));
  RemoteConfig::Install(std::make_shared<DesktopRemoteConfig>(folder));
  GameServices::Install(std::make_shared<DesktopGameServices>());
  SocialLogin::Install(DesktopSocialLogin::FromEnvironment());
  Localization::Install(std::make_shared<DesktopLocalization>());
  DesktopDevice::Options device;
  device.appId = options.appId;
  device.folder = folder;
  device.openUrlsInBrowser = options.openUrlsInBrowser;
  // The device keeps its own copy of this action, so whatever it captures must outlive the device.
  device.quit = options.quit;
  Device::Install(std::make_shared<DesktopDevice>(device));
}

void RemoveDesktopServices() {
  NativeActivity::Install(nullptr);
  Notifications::Install(nullptr);
  RemoteConfig::Install(nullptr);
  GameServices::Install(nullptr);
  SocialLogin::Install(nullptr);
  Localization::Install(nullptr);
  Device::Install(nullptr);
}

}  // namespace engine::device
