#pragma once
// The race's pick of a challenge race: the challenge it plays, which the race adds its results to
// and the race windows show, and the counter of it that the race reads and adds to. The challenge
// is the day's at `forDailyStart` when `StartDailt`, else the week's when `StartWeek`, else the
// month's when `StartMonth`; starting a challenge sets exactly one of the three, and with none
// set, or a daily index the list does not hold, no challenge is running. The counter is that of
// the first mission flag set, in the order coins, cups, flips, kills; with none set nothing is
// counted or shown.
#include <optional>

#include "core/progress/ProgressManager.h"

/// The counters of a challenge item, in the order of their mission flags.
enum class ChallengeCounter { Coins, Cups, Flips, Kills };

/// The running challenge and the counter the race reads.
struct ChallengePick {
  ProgressManager::ForChalenges& item;
  ChallengeCounter counter;
};

/// The running challenge; nothing when none runs.
ProgressManager::ForChalenges* RunningChallenge(ProgressManager::Settings& settings);

/// The counter of the first mission flag set; nothing when none is. `passCups` passes the cups
/// flag over, so that a flag after it counts instead.
std::optional<ChallengeCounter> ChallengeCounterOf(const ProgressManager::Settings& settings, bool passCups = false);

/// The running challenge and its counter; nothing when no challenge runs or no counter is picked.
std::optional<ChallengePick> PickChallenge(ProgressManager::Settings& settings, bool passCups = false);

/// How far the pick has come, with this race's coins, flips and kills not yet booked added (a cup
/// is booked only when the race ends).
int ChallengeReached(const ChallengePick& pick, int coins, int flips, int kills);
