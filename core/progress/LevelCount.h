#pragma once
// Counting the saved levels that carry a mark (a won mission, a first place). The garage counts
// packs 1 to 4, the car selection packs 1 to 5 and the level map all six packs, each over its own
// level slots, so the range is the caller's.
#include "core/progress/ProgressManager.h"

/// Levels of packs 1 to `lastPack`, slots 1 to `lastLevel` of each (fewer where a pack's level
/// array is shorter: up to its length minus one), whose `flag` is set. Makes no level entry.
int CountLevels(int lastPack, int lastLevel, bool ProgressManager::LevelInfo::*flag);
