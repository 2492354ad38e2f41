#pragma once
// The challenge a challenge race plays, which the race adds its results to and the race windows
// show: the day's at `forDailyStart` when `StartDailt`, else the week's when `StartWeek`, else the
// month's when `StartMonth`. Starting a challenge sets exactly one of the three; with none set, or
// a daily index the list does not hold, no challenge is running and nothing is counted or shown.
#include <optional>

#include "core/progress/ProgressManager.h"

ProgressManager::ForChalenges* RunningChallenge(ProgressManager::Settings& settings);

/// How far `item` has come, with this race's coins, flips and kills not yet booked added: the
/// counter of the first mission flag set (coins, cups, flips, kills); nothing when none is.
std::optional<int> ChallengeReached(const ProgressManager::Settings& settings, const ProgressManager::ForChalenges& item,
                                    int coins, int flips, int kills);
