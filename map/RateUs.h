#pragma once
// The rate-us prompt of the level map. The race's reward sets the in-memory flag when the player
// wins a level 5 for the first time; the map reads it.
class RateUs {
 public:
  static inline bool previousSuccessLevelAndFirstWin = false;
};
