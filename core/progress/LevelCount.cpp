/*
 * Walks the chosen packs and adds up the levels whose given flag is set, passing over entries not
 * yet made.
 */
#include "core/progress/LevelCount.h"

#include <algorithm>

int CountLevels(int lastPack, int lastLevel, bool ProgressManager::LevelInfo::*flag) {
  ProgressManager::Levels& levels = ProgressManager::levels();
  int count = 0;
  for (int p = 1; p <= lastPack; ++p) {
    const ProgressManager::PackInfo& pack = levels.Pack(p);
    // An array of 14 entries ends at slot 13; an empty one gives -1, so its loop never runs.
    const int slots = std::min(lastLevel, static_cast<int>(pack._level.size()) - 1);
    for (int l = 1; l <= slots; ++l)
      if (pack._level[l] && (*pack._level[l]).*flag) ++count;
  }
  return count;
}
