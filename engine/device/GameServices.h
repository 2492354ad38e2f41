#pragma once
// The platform's game services: sign-in of the local user with a completion callback, and
// achievements, leaderboards and saved games. This game's builds send nothing to the last three.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class GameServices {
 public:
  using SignInDone = std::function<void(bool success)>;

  virtual ~GameServices() = default;

  /// Signs the local user in; `done` runs on the main thread with the outcome.
  virtual void Authenticate(SignInDone done) = 0;
  virtual bool IsAuthenticated() const = 0;

  /// Progress of an achievement, 0 to 100.
  virtual void ReportAchievement(std::string_view id, double progress) = 0;
  virtual void SubmitScore(std::string_view leaderboardId, long long score) = 0;
  virtual void ShowAchievements() = 0;
  virtual void ShowLeaderboards() = 0;
  virtual void OpenSavedGame(std::string_view name) = 0;
  virtual void WriteSavedGame(std::string_view name, const std::string& data) = 0;
  virtual void DeleteSavedGame(std::string_view name) = 0;
  virtual void ShowSavedGames() = 0;

  /// The installed service; by default the desktop one.
  static GameServices& Current();
  /// Installs a service (nullptr: the desktop one). Returns the one installed before.
  static std::shared_ptr<GameServices> Install(std::shared_ptr<GameServices> services);
};

/// A desktop has no game services: sign-in fails at once (saying so in the log) and every other
/// call does nothing.
class DesktopGameServices final : public GameServices {
 public:
  /// Runs `done(false)` before it returns.
  void Authenticate(SignInDone done) override;
  bool IsAuthenticated() const override { return false; }
  void ReportAchievement(std::string_view, double) override {}
  void SubmitScore(std::string_view, long long) override {}
  void ShowAchievements() override {}
  void ShowLeaderboards() override {}
  void OpenSavedGame(std::string_view) override {}
  void WriteSavedGame(std::string_view, const std::string&) override {}
  void DeleteSavedGame(std::string_view) override {}
  void ShowSavedGames() override {}
};

}  // namespace engine
