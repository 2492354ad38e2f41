// The README's headless road from the main menu through the level map and its briefing into a
// race, replayed from its input script over a copy of the map fixture's saves.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/fuel/GameEnergyLogic.h"
#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "engine/app/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"
#include "screens/boot/Preloader.h"
#include "tests/map/MapFixture.h"

namespace {

using map_testing::MapTest;

TEST_F(MapTest, TheLoopLeadsFromTheMenuThroughTheMapAndItsBriefingIntoTheRace) {
  const auto saves = dataDir() / "map-player";
  std::filesystem::copy(testing_support::FixturesDir() / "data" / "map-player", saves);
  engine::SettingsStore::Install(engine::SettingsStore::Open(saves / "settings.db"));
  Reload();
  std::string error;
  auto script = engine::InputScript::Load((testing_support::FixturesDir() / "input" / "map-loop.txt").string(), error);
  ASSERT_TRUE(script) << error;
  engine::InputSystem::Of(world()).SetScript(&*script);

  // Every loading screen on the way: whether it shows a level number.
  std::vector<bool> numbers;
  world().sceneLoaded.Add([this, &numbers](const std::string& name, engine::LoadSceneMode) {
    if (name == "Preloader") numbers.push_back(false);
  });
  const int fuel = 50;
  LoadScene("Locations");
  const int base = Config::Load<GameData>("LevelData").packs[0].levels[4].baseLevel;
  const std::string race = "1_" + std::to_string(base);
  for (int frame = 0; frame < 900 && world().activeSceneName() != race; ++frame) {
    RunFrames(1);
    if (world().activeSceneName() == "Preloader" && !numbers.empty()) {
      Preloader* screen = world().FindObjectOfType<Preloader>();
      if (screen && screen->levelLabel && screen->levelLabel->object().activeSelf()) numbers.back() = true;
    }
  }
  engine::InputSystem::Of(world()).SetScript(nullptr);

  std::vector<std::string> expected{"Locations", "Preloader", "Levels", "LevelsViewCanvas", "LevelsViewCanvasWindows"};
  // The race goes on through its loading screen once the race scenes are in the content.
  const bool raceMade = world().CanLoadScene(race);
  if (raceMade) expected.insert(expected.end(), {"Preloader", race});
  else EXPECT_TRUE(log().Contains(race + " scene doesn't exists!"));
  EXPECT_EQ(loaded(), expected);
  EXPECT_TRUE(log().Contains("lev ==> " + race));
  ASSERT_EQ(numbers.size(), raceMade ? 2u : 1u);
  EXPECT_FALSE(numbers[0]) << "no level number on the way to the map";
  if (raceMade) EXPECT_TRUE(numbers[1]) << "the race's loading screen shows its level";
  EXPECT_EQ(ProgressManager::levels().active_pack, 1);
  EXPECT_EQ(ProgressManager::levels().active_level, 5);
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), fuel - GameEnergyLogic::instance().GetEachStart());
}

}  // namespace
