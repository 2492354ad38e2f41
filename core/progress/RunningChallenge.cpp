/*
 * Resolves the flags of a Settings record to one challenge item and one of its counters, then
 * works out how far that counter stands with a race's results on top. PickChallenge joins the two
 * lookups, and ChallengeReached works from its pick without changing the item. The pick refers to
 * the item inside the record, so it must not outlive that record.
 */
#include "core/progress/RunningChallenge.h"

#include "core/Saturating.h"

ProgressManager::ForChalenges* RunningChallenge(ProgressManager::Settings& s) {
  if (s.StartDailt) {
    // A bad index ends the search here: a week or month flag that is also set is not tried.
    if (s.forDailyStart < 0 || static_cast<size_t>(s.forDailyStart) >= s.dailyChal.size()) return nullptr;
    return &s.dailyChal[static_cast<size_t>(s.forDailyStart)];
  }
  if (s.StartWeek) return &s.weekChal;
  if (s.StartMonth) return &s.monthChal;
  return nullptr;
}

std::optional<ChallengeCounter> ChallengeCounterOf(const ProgressManager::Settings& s, bool passCups) {
  if (s.StartMissionsCoin) return ChallengeCounter::Coins;
  if (s.StartMissionsCups && !passCups) return ChallengeCounter::Cups;
  if (s.StartMissionsFlips) return ChallengeCounter::Flips;
  if (s.StartMissionsKils) return ChallengeCounter::Kills;
  return std::nullopt;
}

std::optional<ChallengePick> PickChallenge(ProgressManager::Settings& s, bool passCups) {
  ProgressManager::ForChalenges* item = RunningChallenge(s);
  const std::optional<ChallengeCounter> counter = ChallengeCounterOf(s, passCups);
  if (!item || !counter) return std::nullopt;
  return ChallengePick{*item, *counter};
}

int ChallengeReached(const ChallengePick& pick, int coins, int flips, int kills) {
  const ProgressManager::ForChalenges& item = pick.item;
  switch (pick.counter) {
    case ChallengeCounter::Coins: return AddCount(item.collectedCoins, coins);
    case ChallengeCounter::Cups: return item.collectedCup;
    case ChallengeCounter::Flips: return AddCount(item.makeFlip, flips);
    case ChallengeCounter::Kills: return AddCount(item.killEnemy, kills);
  }
  return 0;
}
