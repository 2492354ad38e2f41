// docs/map.md's headless road from the main menu through the level map and its briefing into a
// race, driven to the finish by the player's keys, and back to the map from the result window,
// replayed from its input script over a copy of the map fixture's saves.
#include <gtest/gtest.h>

#include "core/fuel/GameEnergyLogic.h"
#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "engine/app/InputScript.h"
#include "screens/boot/Preloader.h"
#include "tests/map/MapFixture.h"

namespace {

using map_testing::MapTest;

TEST_F(MapTest, TheLoopLeadsFromTheMenuThroughTheMapAndARaceBackToTheMap) {
  UseSaves("data/map-player");
  ASSERT_FALSE(Level(1, 6).isOpen) << "the fixture's next level";
  const engine::InputScript* script = PlayScript("map-loop.txt");
  ASSERT_TRUE(script);

  // Every loading screen on the way: whether it shows a level number.
  std::vector<bool> numbers;
  world().sceneLoaded.Add([&numbers](const std::string& name, engine::LoadSceneMode) {
    if (name == "Preloader") numbers.push_back(false);
  });
  const int fuel = 50;
  LoadScene("Locations");
  const int base = Config::Load<GameData>("LevelData").packs[0].levels[4].baseLevel;
  const std::string race = "1_" + std::to_string(base);
  // Past the script's last tap, until the map is back.
  for (long long frame = 0; frame < script->lastFrame() + 600; ++frame) {
    RunFrames(1);
    if (world().activeSceneName() == "Preloader" && !numbers.empty()) {
      Preloader* screen = world().FindObjectOfType<Preloader>();
      if (screen && screen->levelLabel && screen->levelLabel->object().activeSelf()) numbers.back() = true;
    }
  }
  StopScript();

  EXPECT_EQ(loaded(), MenuMapRaceMap(race));
  EXPECT_TRUE(log().Contains("lev ==> " + race));
  EXPECT_TRUE(log().Contains("Race: result booked, won"));
  EXPECT_EQ(numbers, (std::vector<bool>{false, true, false})) << "only the race's loading screen shows its level";
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), fuel - GameEnergyLogic::instance().GetEachStart());
  EXPECT_TRUE(Level(1, 5).isComplete);
  EXPECT_TRUE(Level(1, 6).isOpen) << "the next level opened";
  // And so the save says.
  Reload();
  EXPECT_TRUE(Level(1, 6).isOpen);
}

}  // namespace
