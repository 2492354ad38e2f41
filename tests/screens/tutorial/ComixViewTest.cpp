/*
 * Clicks through the comic scene and checks which frames are visible after each click, and that
 * the click after the last frame leads to race 1_1 through the loading screen. Shown reads the
 * frames in order; a hidden frame stays active until its hiding has played, so checks made right
 * after a click differ from later ones.
 */
#include "screens/tutorial/ComixView.h"

#include <gtest/gtest.h>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "engine/ui/Button.h"
#include "tests/support/ScreensFixture.h"

namespace {

using screens_testing::ScreensTest;


class ComixViewTest : public ScreensTest {
 protected:
  std::vector<bool> Shown() {
    std::vector<bool> shown;
    for (const auto& frame : world().FindObjectOfType<ComixView>()->images) shown.push_back(frame->activeSelf());
    return shown;
  }
  void Next() { world().Find("Next")->GetComponent<engine::Button>()->Click(); }
};

TEST_F(ComixViewTest, EachNextShowsTheFollowingFrameAndTheOneAfterTheLastStartsTheTutorialRace) {
  // Another level is set first, so that the change to pack 1, level 1 at the end can be seen.
  ProgressManager::levels().active_pack = 3;
  ProgressManager::levels().active_level = 5;
  LoadScene("Comix");
  RunFrames(1);
  EXPECT_EQ(Shown(), (std::vector<bool>{true, false, false, false}));
  EXPECT_TRUE(Audio::isBackgroundMusicPlaying());

  Next();
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, false}));
  RunSeconds(0.5f);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, false})) << "the frame before plays its hiding";
  for (int click = 2; click <= 3; ++click) {
    Next();
    RunSeconds(0.5f);
  }
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
  EXPECT_NE(GameManager::instance().nextScene(), "1_1");

  Next();  // after the last frame: the race, 0.4 s of game time later
  // One frame short of the wait, the race must not have been asked for.
  RunSeconds(0.4f - kFrame);
  EXPECT_NE(GameManager::instance().nextScene(), "1_1");
  EXPECT_EQ(world().activeSceneName(), "Comix");
  // If this click started the wait anew, the two frames that follow would not reach its end.
  Next();  // a further click starts nothing more
  RunFrames(2);
  EXPECT_EQ(GameManager::instance().nextScene(), "1_1");
  EXPECT_EQ(ProgressManager::levels().active_pack, 1);
  EXPECT_EQ(ProgressManager::levels().active_level, 1);
  EXPECT_EQ(GameManager::instance().preloaderSceneName(), "Preloader");
  EXPECT_TRUE(Audio::IsSoundPlaying("car_gas"));
  RunFrames(1);
  EXPECT_EQ(world().activeSceneName(), "Preloader") << "the tutorial race through the loading screen";
}

TEST_F(ComixViewTest, AComicWithoutFramesStartsTheRaceAfterItsWait) {
  world().CreateObject("Comix").AddComponent<ComixView>();
  // Nothing is clicked here: with no frames to show, the wait begins by itself.
  RunSeconds(0.4f);
  EXPECT_NE(GameManager::instance().nextScene(), "1_1");
  RunFrames(2);
  EXPECT_EQ(GameManager::instance().nextScene(), "1_1");
}

}  // namespace
