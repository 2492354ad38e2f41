#pragma once
// Which levels the player lost last time: the briefing of such a level offers a booster. Kept in
// the settings store under "LEVEL_LOSE" as entries "<pack>_<level>" joined by "|"; a level stays
// listed from a lost result until its next won one. Main thread only.
#include <string>
#include <vector>

class LevelBooster {
 public:
  /// Records a loss (once per level) and writes the store to disk.
  static void LevelLose(int pack, int level);
  /// Clears a recorded loss and writes the store to disk; a level not listed changes nothing.
  static void LevelWin(int pack, int level);
  static bool IsPreviousLost(int pack, int level);
  /// The recorded entries in stored order, empty pieces dropped.
  static std::vector<std::string> LosedLevels();

 private:
  static constexpr const char* kKey = "LEVEL_LOSE";
  static std::string Entry(int pack, int level);
  static void Store(const std::vector<std::string>& entries);
};
