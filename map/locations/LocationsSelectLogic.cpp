/*
 * Turns the saved progress into one summary per pack and moves on to the level map or the car
 * selection. OnStart applies the sound settings, starts the music if none plays, and calls
 * ResetInfo; that call is virtual, so a derived view fills its cards in the same step. Button taps
 * come back through SelectLocation, also virtual.
 */
#include "map/locations/LocationsSelectLogic.h"

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"

void LocationsSelectLogic::OnStart() {
  const ProgressManager::Settings& settings = ProgressManager::settings();
  // The switches are set before the music starts, so it begins under the player's settings.
  Audio::SetSoundEnabled(settings.isSound);
  Audio::SetMusicEnabled(settings.isMusic);
  if (!Audio::isBackgroundMusicPlaying()) Audio::PlayBackgroundMusic("music_interface");
  GameManager::instance().OnStateChange(GameManager::gameState::Menu);
  ResetInfo();
  ProgressManager::levels().isTurnire = false;
}

void LocationsSelectLogic::ResetInfo() {
  ProgressManager::Levels& levels = ProgressManager::levels();
  const int packs = static_cast<int>(levels._pack.size());
  // Pack 0 is skipped. The list grows by at most one entry per step, so index i - 1 exists, and a
  // repeated call reuses the entries.
  for (int i = 1; i < packs; ++i) {
    if (static_cast<int>(LocationsInfo.size()) < i) LocationsInfo.emplace_back();
    LocationInfo& info = LocationsInfo[i - 1];
    ProgressManager::PackInfo& pack = levels.Pack(i);
    info.isOpen = i == 1 || pack.isOpen;
    info.maxStars = 12;
    info.maxCups = 12;
    info.currentStars = 0;
    info.currentCup = 0;
    // Every entry of the level array, the unused ones too; a lookup makes a missing entry.
    const int entries = static_cast<int>(pack._level.size());
    for (int j = 0; j < entries; ++j) {
      const ProgressManager::LevelInfo& level = pack.Level(j);
      if (level.isMissionWin) ++info.currentStars;
      if (level.isFirstPlace) ++info.currentCup;
    }
    // 7 cups and 10 stars give 17 / 24 = 70.8, shown as 70.
    info.progress = static_cast<int>(static_cast<float>(info.currentCup + info.currentStars) / 24.0f * 100.0f);
  }
}

void LocationsSelectLogic::SelectLocation(int p) {
  ProgressManager::Levels& levels = ProgressManager::levels();
  // Card 0 selects pack 1. Nothing here checks that the pack is open; the derived view does so
  // before calling.
  levels.active_pack = static_cast<uint8_t>(p + 1);
  levels.active_level = levels.GetLastAvailableLevelInPack(p + 1);
  GameManager::instance().LoadLevel("Levels", true);
}

void LocationsSelectLogic::AddLocationButton(engine::Button& btn, int location) {
  engine::Ref<LocationsSelectLogic> self(this);
  // The listener tests its reference first, so a tap does nothing once the logic is gone.
  btn.onClick.AddListener([self, location] {
    if (self) self->SelectLocation(location);
  });
}

bool LocationsSelectLogic::OnMessage(std::string_view message, const std::any&) {
  if (message != "LoadCarSelect") return false;
  Audio::PlayAsync("btn_push");
  GameManager::instance().LoadLevel("CarSelect", true);
  return true;
}
