/*
 * Loads the title scene and follows it from its music through the tap and the fade to the next
 * scene. The fade raises the overlay's alpha by 0.01 a frame, and the road is chosen only once it
 * is opaque: the comic while the tutorial is unfinished, otherwise the loading screen and then the
 * locations. Tutorial progress must therefore be set before the fade ends.
 */
#include "screens/boot/MainPreloaderScript.h"

#include <gtest/gtest.h>

#include "core/audio/Audio.h"
#include "core/audio/AudioManager.h"
#include "core/flow/GameManager.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "tests/support/ScreensFixture.h"

namespace {

using screens_testing::ScreensTest;

class MainPreloaderScriptTest : public ScreensTest {
 protected:
  void ShowTitle() {
    LoadScene("MainPreloader");
    RunFrames(2);
  }
  MainPreloaderScript& title() { return *world().FindObjectOfType<MainPreloaderScript>(); }
  void Tap() { world().Find("TapToContinue")->GetComponent<engine::Button>()->Click(); }
  // Gives an empty string both when there is no music source and when it is not playing, so an
  // empty result means silence.
  std::string Track() {
    auto* music = QRVA::AudioManager::instance().backgroundMusic.get();
    return music && music->isPlaying() ? music->clip()->name() : "";
  }
};

TEST_F(MainPreloaderScriptTest, TheTitlePlaysItsMusicWithTheStoredSwitchesInTheStateMainPreloader) {
  ProgressManager::settings().isSound = false;
  ShowTitle();
  EXPECT_EQ(GameManager::instance().currentState, GameManager::gameState::MainPreloader);
  EXPECT_EQ(Track(), "preloader_tap_to_continue");
  EXPECT_FALSE(Audio::soundEnabled());
  EXPECT_TRUE(Audio::musicEnabled());
}

TEST_F(MainPreloaderScriptTest, ALaterRunFadesOnceAndGoesToLocationsThroughTheLoadingScreen) {
  FinishTutorial();
  ShowTitle();
  auto* animator = world().Find("Title")->GetComponent<engine::Animator>();
  EXPECT_TRUE(animator->enabled());
  Tap();
  EXPECT_FALSE(animator->enabled()) << "the title stops moving under the fade";
  RunFrames(10);
  Tap();  // during the fade: nothing more happens
  const float alpha = title().image->color.a;
  // Eleven steps of 0.01 make 0.11. The tolerance of 0.004 is less than half a step, so one step
  // more or less fails.
  EXPECT_NEAR(alpha, 0.11f, 0.004f) << "one step a frame";

  // The ten frames already run are added back. A second fade started by the extra tap would double
  // the step and need about 45 more frames instead of about 90, which the lower bound of 100
  // catches.
  const int fadeFrames = 10 + RunUntilLoaded("Preloader", 200);
  EXPECT_GE(fadeFrames, 100) << "about a hundred frames of 0.01";
  EXPECT_LE(fadeFrames, 102);
  EXPECT_TRUE(Audio::IsSoundPlaying("car_gas"));
  EXPECT_EQ(Track(), "");
  EXPECT_EQ(log().Count("scene loaded: Preloader"), 1u);

  EXPECT_GT(RunUntilLoaded("Locations", 60 * 5 + 5), 0);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"MainPreloader", "Preloader", "Locations"}));
}

TEST_F(MainPreloaderScriptTest, TheFadeEndDecidesTheRoadWhicheverControlStartedIt) {
  struct Case {
    bool tutorialDone;
    const char* control;
    const char* next;
  };
  const Case cases[] = {
      {false, "LoadLocations", "Comix"},
      {false, "LoadComix", "Comix"},
      {true, "LoadComix", "Preloader"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control);
    // World and progress are renewed first, so a tutorial finished in one case cannot decide the
    // next.
    ResetWorld();
    Reload();
    if (c.tutorialDone) FinishTutorial();
    ShowTitle();
    world().Find("Title")->SendMessage(c.control);
    EXPECT_GT(RunUntilLoaded(c.next, 120), 0);
    // The engine sound belongs to the road through the loading screen and stays silent on the way
    // to the comic.
    EXPECT_EQ(Audio::IsSoundPlaying("car_gas"), c.tutorialDone);
  }
}

TEST_F(MainPreloaderScriptTest, AnOverlayAlreadyOpaqueLeadsOnAtTheEndOfTheSameFrame) {
  ShowTitle();
  title().image->color.a = 1;
  title().LoadLocations();
  RunFrames(1);
  EXPECT_EQ(world().activeSceneName(), "Comix");
}

TEST_F(MainPreloaderScriptTest, TheSocialLoginLeadsOnOnlyWhenItSucceeded) {
  ShowTitle();
  title().OnFBLogged(false);
  RunFrames(2);
  // Alpha still at 0 after two frames means that no fade has begun.
  EXPECT_EQ(title().image->color.a, 0);
  title().OnFBLogged(true);
  RunFrames(2);
  EXPECT_GT(title().image->color.a, 0);
}

}  // namespace
