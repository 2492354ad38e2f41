/*
 * Steps the splash scene frame by frame, reading the camera's background and the logos. The
 * background darkens to black in half a second, the first logo appears in that same frame, and its
 * end loads the title.
 */
#include "screens/boot/SplashManager.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "tests/support/ScreensFixture.h"

namespace {

using screens_testing::ScreensTest;

class SplashManagerTest : public ScreensTest {
 protected:
  SplashManager& splash() { return *world().FindObjectOfType<SplashManager>(); }
  engine::SceneObject& Logo(const char* name) {
    // Any name other than the first gives the second logo, so a misspelt name goes unnoticed.
    return std::string_view(name) == "LogoQuorva" ? *splash().LogoQuorva : *splash().LogoVeskgames;
  }
  // Reads only the red channel, which stands for the whole grey.
  float Grey() { return splash().SplashCamera->backgroundColor().r; }
};

TEST_F(SplashManagerTest, TheBackgroundFadesToBlackInHalfASecondAndTheMakerLogoFollowsInThatFrame) {
  engine::Time::SetTimeScale(0);  // the splash runs its fade whatever came before
  LoadScene("Splash");
  EXPECT_FALSE(Logo("LogoVeskgames").activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);

  int black = 0;
  float previous = 1;
  for (int frame = 1; frame <= 40 && !black; ++frame) {
    RunFrames(1);
    EXPECT_LT(Grey(), previous) << "frame " << frame;
    previous = Grey();
    if (Grey() == 0) black = frame;
    // Checked in every frame, so the logo may come neither before black nor a frame after it.
    EXPECT_EQ(Logo("LogoQuorva").activeSelf(), black != 0) << "frame " << frame;
  }
  EXPECT_NEAR(black * kFrame, 0.5, kFrame + 1e-4);
  RunFrames(5);
  EXPECT_EQ(Grey(), 0);
}

TEST_F(SplashManagerTest, ShowingTheLogoAgainSetsBlackAndShowsItInTheNextFrame) {
  LoadScene("Splash");
  // By now the half-second fade is over and the logo has been shown once.
  RunSeconds(0.6f);
  Logo("LogoQuorva").SetActive(false);
  splash().ShowQuorvaLogo();
  RunFrames(1);
  EXPECT_TRUE(Logo("LogoQuorva").activeSelf());
  EXPECT_EQ(Grey(), 0);
}

TEST_F(SplashManagerTest, TheEndOfTheMakerLogoLoadsTheTitleDirectly) {
  LoadScene("Splash");
  EXPECT_GT(RunUntilLoaded("MainPreloader", 60 * 4), 0);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"Splash", "MainPreloader"})) << "no loading screen between";
}

}  // namespace
