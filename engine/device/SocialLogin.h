#pragma once
// The social network's login: links the player's account and answers with its id. A desktop has
// no such network; its stand-in answers from a setting, at once and without asking anyone.
#include <functional>
#include <memory>
#include <string>

namespace engine {

class SocialLogin {
 public:
  /// The outcome and, on success, the linked account's id.
  using LoggedIn = std::function<void(bool success, const std::string& id)>;

  virtual ~SocialLogin() = default;

  /// Logs the player in; `done` runs on the main thread with the outcome.
  virtual void LogIn(LoggedIn done) = 0;

  /// The installed login; by default the desktop one with no account.
  static SocialLogin& Current();
  /// Installs a login (nullptr: the default). Returns the one installed before.
  static std::shared_ptr<SocialLogin> Install(std::shared_ptr<SocialLogin> login);
};

/// The desktop's login: succeeds with the account it was given (the app gives it
/// GRAVELRUSH_SOCIAL_ACCOUNT), fails without one. It answers before LogIn returns.
class DesktopSocialLogin final : public SocialLogin {
 public:
  static constexpr const char* kAccountVariable = "GRAVELRUSH_SOCIAL_ACCOUNT";

  explicit DesktopSocialLogin(std::string account = {}) : account_(std::move(account)) {}
  /// The account named by the environment variable above (none when it is unset or empty).
  static std::shared_ptr<DesktopSocialLogin> FromEnvironment();

  void LogIn(LoggedIn done) override;

 private:
  std::string account_;
};

}  // namespace engine
