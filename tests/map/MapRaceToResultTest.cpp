// docs/map.md's headless race of level 2-3: from boot through the second location's map
// and the level's briefing into the race, driven to the finish by the player's keys until the
// result window shows, replayed from its input script over a copy of the race-2 player's saves.
#include <gtest/gtest.h>

#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "engine/app/InputScript.h"
#include "tests/support/MapFixture.h"

namespace {

using map_testing::MapTest;

TEST_F(MapTest, LevelTwoThreeRacesFromBootThroughTheMapToItsResultWindow) {
  UseSaves("data/race-2");
  ASSERT_FALSE(Level(2, 3).isComplete) << "the fixture's chosen level";
  const engine::InputScript* script = PlayScript("race-2-3.txt");
  ASSERT_TRUE(script);

  LoadScene("PreSplash");
  const int base = Config::Load<GameData>("LevelData").packs[1].levels[2].baseLevel;
  const std::string race = "2_" + std::to_string(base);
  // Past the last key (the car runs on to the finish by itself), until the result window has come up.
  RunFrames(static_cast<int>(script->lastFrame()) + 900);
  StopScript();

  const std::vector<std::string> expected{"PreSplash", "Splash", "MainPreloader", "Preloader", "Locations", "Preloader", "Levels", "LevelsViewCanvas",
                                          "LevelsViewCanvasWindows", "Preloader", race};
  EXPECT_EQ(loaded(), expected);
  EXPECT_TRUE(log().Contains("lev ==> " + race));
  EXPECT_TRUE(log().Contains("Race: result booked, won"));
  EXPECT_TRUE(log().Contains("Race: result window (victory)"));
  EXPECT_EQ(world().activeSceneName(), race) << "the result window waits for the player";
  EXPECT_TRUE(Level(2, 3).isComplete);
  EXPECT_TRUE(Level(2, 4).isOpen) << "the next level opened";
}

}  // namespace
