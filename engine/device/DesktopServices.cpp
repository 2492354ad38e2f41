#include "engine/device/DesktopServices.h"

#include "engine/device/DesktopNotifications.h"
#include "engine/device/Device.h"
#include "engine/device/GameServices.h"
#include "engine/device/Localization.h"
#include "engine/device/RemoteConfig.h"

namespace engine::device {

void InstallDesktopServices(const DesktopServicesOptions& options) {
  DesktopActivity::Options activity;
  activity.readiness = options.ads;
  NativeActivity::Install(std::make_shared<DesktopActivity>(activity));
  Notifications::Install(std::make_shared<DesktopNotifications>(options.dataFolder / DesktopNotifications::kFileName));
  RemoteConfig::Install(std::make_shared<DesktopRemoteConfig>(options.dataFolder / DesktopRemoteConfig::kFileName));
  GameServices::Install(std::make_shared<DesktopGameServices>());
  Localization::Install(std::make_shared<DesktopLocalization>());
  DesktopDevice::Options device;
  device.consentFile = options.dataFolder / DesktopDevice::kConsentFileName;
  device.openUrlsInBrowser = options.openUrlsInBrowser;
  Device::Install(std::make_shared<DesktopDevice>(device));
}

}  // namespace engine::device
