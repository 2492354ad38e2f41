// The level records of the progress and the moves through the levels.
#include "core/progress/ProgressManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "services/analytics/AnalyticsManager.h"

namespace {

// Packs and levels: an array of another length (an older save) is brought to its length, keeping
// its first entries; true when it was. An entry is made on its first lookup.
template <class Entry>
bool Resize(std::vector<std::optional<Entry>>& entries, size_t length) {
  if (entries.size() == length) return false;
  entries.resize(length);
  return true;
}

template <class Entry>
Entry& LookUp(std::vector<std::optional<Entry>>& entries, int index) {
  std::optional<Entry>& entry = entries.at(static_cast<size_t>(index));
  // Assigned rather than emplaced: clang decides default-constructibility of a nested record in
  // the enclosing class, where it is still incomplete.
  if (!entry) entry = Entry();
  return *entry;
}

}  // namespace

// --- PackInfo ---

void ProgressManager::PackInfo::CheckUpdate() {
  if (Resize(_level, newSize)) instance().SaveField("p_levels");
}

ProgressManager::LevelInfo& ProgressManager::PackInfo::Level(int i) {
  CheckUpdate();
  return LookUp(_level, i);
}

ProgressManager::LevelInfo& ProgressManager::PackInfo::Level() {
  CheckUpdate();
  return Level(levels().active_level);
}

// --- Retention ---

std::optional<engine::DateTime> ProgressManager::Retention::getDate() const {
  return engine::DateTime::Parse(day, dateFormat);
}

void ProgressManager::Retention::SetToday() { day = engine::Clock::Now().Format(dateFormat); }

bool ProgressManager::Retention::isToday() const {
  auto date = getDate();
  return date && date->date() == engine::Clock::Now().date();
}

// --- Levels ---

void ProgressManager::Levels::CheckUpdate() {
  if (Resize(_pack, newSize)) instance().SaveField("p_levels");
}

ProgressManager::PackInfo& ProgressManager::Levels::Pack(int p) {
  CheckUpdate();
  PackInfo& pack = LookUp(_pack, p);
  if (p == 1) pack.isOpen = true;
  return pack;
}

ProgressManager::PackInfo& ProgressManager::Levels::Pack() {
  CheckUpdate();
  return Pack(active_pack);
}

uint8_t ProgressManager::Levels::GetLastAvailablePack() {
  // The tournament (5) and the last pack (6) never count as the last available one.
  for (int p = 2; p <= 4; ++p)
    if (!Pack(p).isOpen) return static_cast<uint8_t>(p - 1);
  return 4;
}

uint8_t ProgressManager::Levels::GetLastAvailableLevelInPack(int pack) {
  // The arena levels (10 to 12) never count.
  for (int l = 2; l <= 9; ++l)
    if (!Pack(pack).Level(l).isOpen) return static_cast<uint8_t>(l - 1);
  return 9;
}

void ProgressManager::Levels::SetActiveLastAvailable(uint8_t& pack, uint8_t& level) {
  pack = GetLastAvailablePack();
  level = GetLastAvailableLevelInPack(pack);
}

void ProgressManager::Levels::SendRetention() {
  for (const Retention& r : retention)
    if (r.isToday()) return;
  Retention today;
  today.SetToday();
  retention.push_back(today);

  // A day that does not read (hand-edited or damaged) is skipped; today's entry always reads.
  const engine::DateTime now = engine::Clock::Now().date();
  engine::DateTime first = now;
  for (const Retention& r : retention) {
    if (auto date = r.getDate()) {
      first = date->date();
      break;
    }
  }
  const long long days = (now.ticks() - first.ticks()) / engine::DateTime::kTicksPerDay;
  AnalyticsManager::LogRetention(static_cast<int>(days + 1));
  AnalyticsManager::LogRollingRetention(static_cast<int>(retention.size()));
}

// --- Moves through the levels ---

void ProgressManager::OpenNextLevel() {
  Levels& lv = levels();
  const int pack = lv.active_pack;
  const int level = lv.active_level;
  if (level <= 11) {
    lv.Pack(pack).Level(level + 1).isOpen = true;
    if (level == 9 && pack <= 3) {
      lv.Pack(pack + 1).isOpen = true;
      lv.Pack(pack + 1).Level(1).isOpen = true;
    } else if (level == 9 && pack == 4) {
      // The tournament (pack 5) opens elsewhere; pack 4 leads on to pack 6.
      lv.Pack(6).isOpen = true;
      lv.Pack(6).Level(1).isOpen = true;
    }
  } else if (pack == 4 && level == 12) {
    engine::Log::Warning("The last level is won!!! ///Todo goto level gallery! Maybe...");
  }
  SaveAll();
}

void ProgressManager::SetNextLevelAsCurrent() {
  Levels& lv = levels();
  lv.CheckUpdate();
  if (!lv.Pack(lv.active_pack).Level(lv.active_level).isComplete) {
    engine::Log::Warning("Can't set active next level because current is not complete!");
    return;
  }
  if (lv.active_level <= 11) {
    if (lv.active_level == 9 && lv.active_pack <= 3) {
      ++lv.active_pack;
      lv.active_level = 1;
    } else {
      ++lv.active_level;
    }
  }
  SaveAll();
}

void ProgressManager::OpenAllLevels() {
  Levels& lv = levels();
  for (int p = 1; p <= 6; ++p) {
    PackInfo& pack = lv.Pack(p);
    pack.isOpen = true;
    for (int l = 1; l <= 12; ++l) pack.Level(l).isOpen = true;
  }
  SetLevels(lv);
  SetReview(review());
}
