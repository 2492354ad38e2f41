#pragma once
// A headless engine with an empty in-memory settings store and no save object yet: the first
// ProgressManager access in a test loads from whatever the test stored.
#include <filesystem>
#include <string>

#include "core/progress/ProgressManager.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/GameStatics.h"

namespace testing_support {

class ProgressTest : public EngineTest {
 protected:
  ProgressTest() {
    engine::SettingsStore::Install(nullptr);
    ResetGameStatics();
  }
  ~ProgressTest() override {
    ResetGameStatics();
    engine::SettingsStore::Install(nullptr);
  }

  engine::SettingsStore& store() { return engine::SettingsStore::Current(); }

  /// Drops the save object, so the next access loads it again from the store.
  void Reload() { ProgressBase<ProgressManager>::ResetInstance(); }

  /// Plays from the saves in `saves`: their settings store installed, the progress read afresh.
  void OpenSaves(const std::filesystem::path& saves) {
    engine::SettingsStore::Install(engine::SettingsStore::Open(saves / "settings.db"));
    Reload();
  }
  /// A player's saves: a copy of tests/fixtures/FOLDER in this test's data folder, opened. Returns
  /// the copy.
  std::filesystem::path UseSaves(const std::filesystem::path& folder) {
    const std::filesystem::path saves = dataDir() / folder.filename();
    std::filesystem::copy(FixturesDir() / folder, saves);
    OpenSaves(saves);
    return saves;
  }

  static constexpr const char* kGameKey = "ProgressManager+Game+p_game";
  static constexpr const char* kCarsKey = "ProgressManager+CarUpgrades[]+p_cars";
  static constexpr const char* kLevelsKey = "ProgressManager+Levels+p_levels";
  static constexpr const char* kSettingsKey = "ProgressManager+Settings+p_settings";
  static constexpr const char* kTutorialKey = "ProgressManager+Tutorial+p_tutorial";
};

}  // namespace testing_support
