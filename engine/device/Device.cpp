/*
 * Implements the desktop device: consent records, opening addresses, the screen saver and
 * quitting, plus the network check that devices inherit by default. Consent is loaded at
 * construction and, with a folder, written back on each change. Screen saver requests are
 * remembered until WindowOpened applies them. Browser launchers run as child processes, which Reap
 * collects before the next address is opened and on destruction.
 */
#include "engine/device/Device.h"

#include <SDL.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>

#include "engine/core/Log.h"
#include "engine/device/CurrentInstance.h"
#include "engine/device/JsonFile.h"

#include <sys/socket.h>

// POSIX leaves this declaration to the program; it hands our environment to the browser launcher.
extern char** environ;

namespace engine {

Device& Device::Current() { return *device::SlotOf<Device, DesktopDevice>().Get(); }

std::shared_ptr<Device> Device::Install(std::shared_ptr<Device> device) {
  return device::SlotOf<Device, DesktopDevice>().Install(std::move(device));
}

DesktopDevice::DesktopDevice(Options options) : options_(std::move(options)) {
  if (!options_.folder) return;
  auto json = device::ReadDataJson(*options_.folder, kConsentFileName);
  if (!json) return;
  if (!json->is_object()) {
    Log::Error(device::DataFileName(*options_.folder, kConsentFileName) + ": expected an object of consent categories");
    return;
  }
  // Anything of the wrong type is skipped without a log entry: {"gdpr": {"consent": "true", "n":
  // 1}} loads "consent" only.
  for (const auto& [category, pairs] : json->items()) {
    if (!pairs.is_object()) continue;
    for (const auto& [key, value] : pairs.items())
      if (value.is_string()) consent_[category][key] = value.get<std::string>();
  }
}

// Waits for each launcher still running, so destruction can block until they exit.
DesktopDevice::~DesktopDevice() { Reap(true); }

void DesktopDevice::OpenUrl(std::string_view url) {
  Log::Info("Open URL: " + std::string(url));
  // Collects launchers that have finished since the last call, so they do not pile up as zombie
  // processes.
  Reap(false);
  if (!options_.openUrlsInBrowser) return;
  if (!url.starts_with("http://") && !url.starts_with("https://")) return;
  // The address goes to the browser as one argument, never through a shell.
  std::string address(url);
  char program[] = "xdg-open";
  char* argv[] = {program, address.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp searches PATH and returns an error number rather than setting errno; zero means a
  // child exists and must be reaped.
  if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0)
    browsers_.push_back(pid);
  else
    Log::Warning("Open URL: no browser could be started");
}

void DesktopDevice::Reap(bool wait) {
  // waitpid gives 0 only under WNOHANG for a child still running, so that one is kept. A collected
  // child gives its pid and an unknown one gives -1, and both leave the list.
  std::erase_if(browsers_, [&](pid_t pid) { return waitpid(pid, nullptr, wait ? 0 : WNOHANG) != 0; });
}

void DesktopDevice::SetKeepScreenAwake(bool awake) {
  keepAwake_ = awake;
  keepAwakeAsked_ = true;
  // Before the window opens the request is only stored; WindowOpened calls this method again to
  // apply it.
  if (windowOpen_ && SDL_WasInit(SDL_INIT_VIDEO)) awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
}

void DesktopDevice::WindowOpened() {
  windowOpen_ = true;
  // Until asked, the screen saver stays as the window system's start left it.
  if (keepAwakeAsked_) SetKeepScreenAwake(keepAwake_);
}

void DesktopDevice::Quit() {
  // The flag goes up first, so the quit action already sees QuitRequested as true.
  quit_ = true;
  if (options_.quit) options_.quit();
}

void DesktopDevice::SetAdConsentMetadata(std::string_view category, std::string_view key, std::string_view value) {
  consent_[std::string(category)][std::string(key)] = std::string(value);
  Log::Info("Ad consent: " + std::string(category) + " " + std::string(key) + " = " + std::string(value));
  // The whole map is written, not just the changed pair.
  if (options_.folder) options_.folder->Write(kConsentFileName, nlohmann::json(consent_).dump(2) + "\n");
}

std::optional<std::string> DesktopDevice::AdConsentMetadata(std::string_view category, std::string_view key) const {
  auto c = consent_.find(std::string(category));
  if (c == consent_.end()) return std::nullopt;
  auto k = c->second.find(std::string(key));
  // A missing record is nullopt, which callers can tell from a stored empty value.
  if (k == c->second.end()) return std::nullopt;
  return k->second;
}

}  // namespace engine

namespace engine {

// Looks at local interfaces only and contacts no server, so true does not mean that one answers.
bool Device::NetworkReachable() const {
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool reachable = false;
  for (const ifaddrs* a = list; a && !reachable; a = a->ifa_next) {
    // getifaddrs may list an interface several times, once per address, and ifa_addr can be null.
    // Entries of other families do not count, so an interface with only a link-layer address is
    // not enough.
    if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK) || !(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
    reachable = a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return reachable;
}

}  // namespace engine
