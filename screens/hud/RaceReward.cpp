/*
 * Turns a race's tally into its payout. MissionAchieved judges the mission by its counter alone;
 * Calculate then also requires the car to be alive, pays wins the stored entry lacks, and merges
 * old and new wins into the result flags.
 */
#include "screens/hud/RaceReward.h"

#include "core/Saturating.h"
#include "core/progress/Tournament.h"

namespace {

using Mission = SerializableClasses::LevelData::Mission;

bool MissionAchieved(const RaceReward::Tally& t) {
  const float target = t.entry.target;
  switch (t.entry.mission) {
    case Mission::Coins: return static_cast<float>(t.coins) >= target;
    case Mission::Kills:
    case Mission::KillBoss: return static_cast<float>(t.kills) >= target;
    case Mission::Flips: return static_cast<float>(t.flips) >= target;
    case Mission::Time: return t.timeElapsed <= t.totalTime;
    case Mission::Place: return static_cast<float>(t.position) <= target;
    case Mission::Ram: return static_cast<float>(t.rammed) >= target;
    case Mission::Obstacles: return static_cast<float>(t.obstacles) >= target;
    case Mission::Demolisher: return false;
  }
  return false;
}

}  // namespace

RaceReward RaceReward::Calculate(const Tally& t, const ProgressManager::LevelInfo& stored) {
  const int P = t.pack;
  const int L = t.level;
  RaceReward r;
  const bool firstNow = t.position == 1 && t.alive;
  const bool missionNow = MissionAchieved(t) && t.alive;
  // Pack 2, level 9 pays 60 * 2 + 9 * 9 * 2 = 282.
  r.firstPlaceCoins = firstNow && !stored.isFirstPlace ? 60 * P + 9 * L * P : 0;
  r.missionCoins = missionNow && !stored.isMissionWin ? static_cast<int>(t.entry.reward) : 0;
  r.bounty = IsTournament(P) ? 9 * t.kills : 6 * P * t.kills;
  // Five kills in pack 2, outside a tournament, give 60, which level 9 raises to 1200.
  if (L == 9) r.bounty *= 20;
  else if (L >= 10) r.bounty *= 3;

  r.first = firstNow || stored.isFirstPlace;
  r.missionWin = missionNow || stored.isMissionWin;
  r.won = r.first || r.missionWin;
  r.collected = t.coins;
  // Only the coins change; the win flags stay. The division comes after the level factor, so 1200
  // becomes 400.
  if (t.challenge) {
    r.firstPlaceCoins = 0;
    r.missionCoins = 0;
    r.bounty /= 3;
  }
  r.total = SaturatingAdd(SaturatingAdd(SaturatingAdd(r.firstPlaceCoins, r.bounty), r.missionCoins), r.collected);
  return r;
}
