/*
 * Treats one settings string as a small set of levels. Each query or change parses the string
 * afresh through LosedLevels, and a change writes the whole list back through Store, so no copy is
 * held in memory that could go stale.
 */
#include "core/progress/LevelBooster.h"

#include <algorithm>

#include "engine/store/SettingsStore.h"

// Pack 1, level 12 gives "1_12" and pack 11, level 2 gives "11_2"; without the underscore both
// would read "112".
std::string LevelBooster::Entry(int pack, int level) { return std::to_string(pack) + "_" + std::to_string(level); }

std::vector<std::string> LevelBooster::LosedLevels() {
  const std::string text = engine::SettingsStore::Current().GetString(kKey);
  std::vector<std::string> entries;
  size_t start = 0;
  // For "1_2|3_4" the pieces are at 0 to 3 and 4 to 7; start then becomes 8, past the length of 7,
  // and the loop ends.
  while (start <= text.size()) {
    size_t end = text.find('|', start);
    if (end == std::string::npos) end = text.size();
    if (end > start) entries.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return entries;
}

bool LevelBooster::IsPreviousLost(int pack, int level) {
  const std::vector<std::string> entries = LosedLevels();
  // Compares whole entries, so "1_1" is not found inside "1_12".
  return std::find(entries.begin(), entries.end(), Entry(pack, level)) != entries.end();
}

void LevelBooster::LevelLose(int pack, int level) {
  std::vector<std::string> entries = LosedLevels();
  const std::string entry = Entry(pack, level);
  if (std::find(entries.begin(), entries.end(), entry) != entries.end()) return;
  entries.push_back(entry);
  Store(entries);
}

void LevelBooster::LevelWin(int pack, int level) {
  std::vector<std::string> entries = LosedLevels();
  // Drops every copy of the entry and keeps the others in order; when nothing matched, the return
  // below skips the disk write.
  const auto removed = std::remove(entries.begin(), entries.end(), Entry(pack, level));
  if (removed == entries.end()) return;
  entries.erase(removed, entries.end());
  Store(entries);
}

void LevelBooster::Store(const std::vector<std::string>& entries) {
  std::string text;
  for (const std::string& entry : entries) {
    if (!text.empty()) text += '|';
    text += entry;
  }
  engine::SettingsStore& store = engine::SettingsStore::Current();
  store.SetString(kKey, text);
  store.Save();
}
