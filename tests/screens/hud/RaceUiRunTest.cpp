// The race display's headless run: the check level with two opponents from the level-2 save,
// driven by its input script (held turbo, a rocket, the turn keys, the back key and RESUME) to
// the finish, the booked result and the result window.
#include <gtest/gtest.h>

#include "race/RaceManager.h"
#include "screens/racewindows/CanvasWindows.h"
#include "tests/screens/hud/HudFixture.h"

namespace {

using namespace hud_testing;

using RaceUiRunTest = RaceUiLevelTest;

TEST_F(RaceUiRunTest, TheScriptedRaceCountsDownPausesResumesAndFinishesToTheResult) {
  ASSERT_TRUE(PlayScript("race-ui.txt"));
  ASSERT_TRUE(world().LoadSceneNow("RaceUiCheck"));
  bool paused = false, resumed = false;
  for (int frame = 0; frame < 2400; ++frame) {
    RunFrames(1);
    paused = paused || Manager().currentState == GS::Pause;
    resumed = resumed || (paused && Manager().currentState == GS::Race);
  }
  StopScript();
  RaceManager* race = RaceManager::instance();
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->totalCars, 3) << "two opponents";
  EXPECT_TRUE(log().Contains("Race: countdown over, go"));
  EXPECT_TRUE(paused && log().Contains("Race: paused"));
  EXPECT_TRUE(resumed && log().Contains("Race: resumed"));
  EXPECT_TRUE(race->isFinished) << "the car stopped at x " << (race->car ? race->car->transform().position().x : 0);
  EXPECT_TRUE(log().Contains("Race: result booked"));
  EXPECT_TRUE(log().Contains("Race: result window"));
  CanvasWindows* windows = CanvasWindows::live();
  ASSERT_NE(windows, nullptr);
  EXPECT_TRUE(Shown(windows->ResultWindow));
  EXPECT_EQ(Manager().currentState, GS::Finish);
}

}  // namespace
