#include "engine/device/GameServices.h"

#include "engine/core/Log.h"
#include "engine/device/CurrentInstance.h"

namespace engine {

namespace {

device::CurrentInstance<GameServices>& Slot() {
  static device::CurrentInstance<GameServices> slot([] { return std::make_shared<DesktopGameServices>(); });
  return slot;
}

}  // namespace

GameServices& GameServices::Current() { return *Slot().Get(); }

std::shared_ptr<GameServices> GameServices::Install(std::shared_ptr<GameServices> services) {
  return Slot().Install(std::move(services));
}

void DesktopGameServices::Authenticate(SignInDone done) {
  Log::Info("Game services: there are none on this desktop; not signed in");
  if (done) done(false);
}

}  // namespace engine
