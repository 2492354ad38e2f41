#include "core/progress/RunningChallenge.h"

#include "core/Saturating.h"

ProgressManager::ForChalenges* RunningChallenge(ProgressManager::Settings& s) {
  if (s.StartDailt) {
    if (s.forDailyStart < 0 || static_cast<size_t>(s.forDailyStart) >= s.dailyChal.size()) return nullptr;
    return &s.dailyChal[static_cast<size_t>(s.forDailyStart)];
  }
  if (s.StartWeek) return &s.weekChal;
  if (s.StartMonth) return &s.monthChal;
  return nullptr;
}

std::optional<int> ChallengeReached(const ProgressManager::Settings& s, const ProgressManager::ForChalenges& item,
                                    int coins, int flips, int kills) {
  if (s.StartMissionsCoin) return AddCount(item.collectedCoins, coins);
  if (s.StartMissionsCups) return item.collectedCup;
  if (s.StartMissionsFlips) return AddCount(item.makeFlip, flips);
  if (s.StartMissionsKils) return AddCount(item.killEnemy, kills);
  return std::nullopt;
}
