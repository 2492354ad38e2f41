#pragma once
// What a finished race pays, from the race's tally and the level's stored entry alone: no scene,
// no store. The race display books it (InterfaceModel::CalculateResult).
#include "core/progress/ProgressManager.h"
#include "core/tables/GameData.h"

struct RaceReward {
  /// What the race counted, and the level it was raced on.
  struct Tally {
    int pack = 1;
    int level = 1;
    SerializableClasses::LevelData entry;
    int coins = 0;
    int kills = 0;
    int flips = 0;
    int rammed = 0;
    int obstacles = 0;
    int position = 1;
    float timeElapsed = 0;
    float totalTime = 0;
    /// The player's car still in the race at the end.
    bool alive = true;
    /// A challenge race: no first-place or mission coins, a third of the bounty.
    bool challenge = false;
  };

  /// First place and the mission, won now or before (a level is paid for each once).
  bool first = false;
  bool missionWin = false;
  bool won = false;
  int firstPlaceCoins = 0;
  int missionCoins = 0;
  int bounty = 0;
  int collected = 0;
  int total = 0;

  /// The reward of `tally` on a level whose entry is `stored` (as it was before this race).
  static RaceReward Calculate(const Tally& tally, const ProgressManager::LevelInfo& stored);
};
