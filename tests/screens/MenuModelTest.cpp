#include "screens/boot/MenuModel.h"

#include <gtest/gtest.h>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "map/DailyBonus.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using screens_testing::ScreensTest;

TEST_F(ScreensTest, TheMenuSetsTheMenuStateAndAsksForTheDailyBonus) {
  LoadScene("Menu");
  RunFrames(1);
  EXPECT_EQ(GameManager::instance().currentState, GameManager::gameState::Menu);
  EXPECT_TRUE(Audio::isBackgroundMusicPlaying());
  EXPECT_TRUE(store().HasKey(DailyBonus::keyLastCollected)) << "the first ask makes the start point";
  EXPECT_FALSE(DailyBonus::isAvailable());
}

TEST_F(ScreensTest, TheMenuButtonsGoThroughTheLoadingScreen) {
  LoadScene("Menu");
  RunFrames(1);
  // Each scene is asked for by name: refused while it is not in the content, else the one the
  // loading screen leads to.
  auto asked = [this](const std::string& scene) {
    return log().Contains(scene + " scene doesn't exists!") || GameManager::instance().nextScene() == scene;
  };
  world().Find("Play")->SendMessageUpwards("OnButtonPlayClick");
  EXPECT_TRUE(asked("Levels"));
  world().Find("Shop")->SendMessageUpwards("OnButtonShopClick");
  EXPECT_TRUE(asked("CarSelect"));
  EXPECT_EQ(world().activeSceneName(), "Menu") << "through the loading screen, at the end of the frame";
}

}  // namespace
