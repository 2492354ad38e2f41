// Puts the desktop device services in place for a run of the app, after the data folder (they
// keep their files there) and before any scene; takes them down before storage is flushed.
#include <iostream>

#include "engine/app/Application.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/DesktopServices.h"

namespace engine {
namespace {

const bool kStartup = Application::AddStartupHook(-90, [](AppContext& ctx) {
  if (ctx.options.listNotifications) {
    device::ListNotifications(DataFolder::Current(), std::cout);
    ctx.world.Quit();
    return;
  }
  device::DesktopServicesOptions options;
  options.ads = ParseAdsReadiness(ctx.options.ads).value_or(AdsReadiness::Available);
  options.openUrlsInBrowser = !ctx.options.headless;
  options.quit = [&world = ctx.world] { world.Quit(); };
  device::InstallDesktopServices(DataFolder::Current(), options);
});

const bool kShutdown = Application::AddShutdownHook(900, [](AppContext&) { device::RemoveDesktopServices(); });

}  // namespace
}  // namespace engine
