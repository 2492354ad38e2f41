#pragma once
// A fully played progress for the save benchmarks: every pack and level open and won, every car
// bought and upgraded, a year of retention days (about 61 KB of saved records), and the keys of
// the eight records ProgressManager::SaveAll writes.
#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "engine/core/Clock.h"

namespace full_progress {

using PM = ProgressManager;

inline void PlayEverything() {
  PM::OpenAllLevels();
  for (int p = 1; p <= 6; ++p)
    for (int l = 1; l <= 12; ++l) {
      PM::LevelInfo& level = PM::levels().Pack(p).Level(l);
      level.isComplete = level.isMissionWin = level.isFirstPlace = true;
    }
  engine::DateTime day = engine::DateTime::FromParts(2025, 6, 15);
  for (int d = 0; d < 365; ++d) PM::levels().retention.push_back(PM::Retention{day.AddDays(d).Format("yyyy.MM.dd")});
  PM::Game& game = PM::game();
  game.currency = 987654;
  game.boughtCars.assign(5, true);
  for (PM::CarUpgrades& car : PM::cars()) {
    car.armorActLev = car.engineActLev = car.nitroActLev = 6;
    car.boughtColors.assign(8, true);
    car.ramSkiner.assign(4, 1);
  }
  PM::settings().timerForRuby = "2026.15.06 12:00:00";
  PM::notifications().Add(1, "daily");
  PM::notifications().Add(2, "_gameEnergy");
}

/// The settings-store keys of the saved records, in SaveAll's order.
inline std::vector<std::string> RecordKeys() {
  using progress_detail::Key;
  return {Key<PM::Game>("p_game"), Key<std::vector<PM::CarUpgrades>>("p_cars"), Key<PM::Levels>("p_levels"),
          Key<PM::Review>("p_review"), Key<PM::Settings>("p_settings"), Key<PM::Notifications>("p_notifications"),
          Key<PM::Facebook>("p_facebook"), Key<PM::Tutorial>("p_tutorial")};
}

}  // namespace full_progress
