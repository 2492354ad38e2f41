/*
 * Writes requests as text into one ordered list, while sign-in is held open until the test calls
 * CompleteSignIn. Until that answer comes IsAuthenticated stays at its previous value, and asking
 * it leaves no entry in the list.
 */
#pragma once
// Game services for tests: sign-in answers when the test says, and every call is recorded.
#include <string>
#include <vector>

#include "engine/device/GameServices.h"

namespace testing_support {

class FakeGameServices final : public engine::GameServices {
 public:
  void Authenticate(SignInDone done) override {
    calls.push_back("Authenticate");
    // Only one sign-in can wait: a second request replaces the callback of the first, which then
    // never runs.
    pendingSignIn_ = std::move(done);
  }
  bool IsAuthenticated() const override { return signedIn_; }
  void ReportAchievement(std::string_view id, double progress) override {
    calls.push_back("ReportAchievement(" + std::string(id) + ", " + std::to_string(progress) + ")");
  }
  void SubmitScore(std::string_view leaderboardId, long long score) override {
    calls.push_back("SubmitScore(" + std::string(leaderboardId) + ", " + std::to_string(score) + ")");
  }
  void ShowAchievements() override { calls.push_back("ShowAchievements"); }
  void ShowLeaderboards() override { calls.push_back("ShowLeaderboards"); }
  void OpenSavedGame(std::string_view name) override { calls.push_back("OpenSavedGame(" + std::string(name) + ")"); }
  // The content is left out of the entry, so a test sees only which name was written.
  void WriteSavedGame(std::string_view name, const std::string&) override {
    calls.push_back("WriteSavedGame(" + std::string(name) + ")");
  }
  void DeleteSavedGame(std::string_view name) override {
    calls.push_back("DeleteSavedGame(" + std::string(name) + ")");
  }
  void ShowSavedGames() override { calls.push_back("ShowSavedGames"); }

  /// Answers the latest sign-in; false when none is waiting.
  bool CompleteSignIn(bool success) {
    if (!pendingSignIn_) return false;
    // The slot is emptied and signedIn_ set before the callback runs, so the callback sees the new
    // state and may call Authenticate again without its new request being wiped.
    auto done = std::move(pendingSignIn_);
    pendingSignIn_ = nullptr;
    signedIn_ = success;
    done(success);
    return true;
  }

  std::vector<std::string> calls;

 private:
  SignInDone pendingSignIn_;
  bool signedIn_ = false;
};

}  // namespace testing_support
