/*
 * Forwards the current-service lookup and replacement to a shared slot, and answers desktop
 * sign-in with an immediate failure.
 */
#include "engine/device/GameServices.h"

#include "engine/core/Log.h"
#include "engine/device/CurrentInstance.h"

namespace engine {

GameServices& GameServices::Current() { return *device::SlotOf<GameServices, DesktopGameServices>().Get(); }

std::shared_ptr<GameServices> GameServices::Install(std::shared_ptr<GameServices> services) {
  return device::SlotOf<GameServices, DesktopGameServices>().Install(std::move(services));
}

void DesktopGameServices::Authenticate(SignInDone done) {
  Log::Info("Game services: there are none on this desktop; not signed in");
  // An empty callback is allowed; calling an empty std::function would throw.
  if (done) done(false);
}

}  // namespace engine
