/*
 * Answers a login from an account fixed at construction, inside the call itself, and keeps the
 * installed login in a shared slot.
 */
#include "engine/device/SocialLogin.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/device/CurrentInstance.h"

namespace engine {

SocialLogin& SocialLogin::Current() { return *device::SlotOf<SocialLogin, DesktopSocialLogin>().Get(); }

std::shared_ptr<SocialLogin> SocialLogin::Install(std::shared_ptr<SocialLogin> login) {
  return device::SlotOf<SocialLogin, DesktopSocialLogin>().Install(std::move(login));
}

std::shared_ptr<DesktopSocialLogin> DesktopSocialLogin::FromEnvironment() {
  const char* account = std::getenv(kAccountVariable);
  // getenv returns null for an unset variable, and a std::string must not be built from null.
  return std::make_shared<DesktopSocialLogin>(account ? account : "");
}

void DesktopSocialLogin::LogIn(LoggedIn done) {
  if (account_.empty())
    Log::Info(std::string("Social login: no account on this desktop (") + kAccountVariable + " names none); not logged in");
  else
    Log::Info("Social login: logged in as the desktop's account");
  // On failure the id passed is the empty string.
  if (done) done(!account_.empty(), account_);
}

}  // namespace engine
