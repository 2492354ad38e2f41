#pragma once
// The rate-us prompt of the level map. The race's reward sets the in-memory flag when the player
// wins a level 5 for the first time; the map reads it. The answer lives in the settings store
// under "Rated": missing (-1) never answered, 0 postponed (the prompt may come again), 1 rated,
// declined or a suggestion sent (never again).
#include <string>

class RateUs {
 public:
  static constexpr const char* kRatedKey = "Rated";

  static inline bool previousSuccessLevelAndFirstWin = false;

  /// Opens the window when a prompt is due and "Rated" is not above 0; the flag is then cleared.
  /// With "Rated" above 0 the prompt stays due. `everyCount` is not used.
  static void RateApp(int everyCount);
  /// The back key's quit question comes here; with no toast on this platform it is logged as
  /// "notice: " and the message.
  static void ShowToastNotification(const std::string& message);
};
