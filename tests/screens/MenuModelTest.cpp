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
  world().Find("Play")->SendMessageUpwards("OnButtonPlayClick");
  world().Find("Shop")->SendMessageUpwards("OnButtonShopClick");
  // Neither scene exists yet; each is asked for by name.
  EXPECT_TRUE(log().Contains("Levels scene doesn't exists!"));
  EXPECT_TRUE(log().Contains("CarSelect scene doesn't exists!"));
}

}  // namespace
