/*
 * Loads the menu scene and checks what it sets on entry, then sends its two button messages. A
 * click only records the wanted scene, and the change itself waits for the end of the frame.
 */
#include "screens/boot/MenuModel.h"

#include <gtest/gtest.h>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "map/bonus/DailyBonus.h"
#include "tests/support/SceneAsked.h"
#include "tests/support/ScreensFixture.h"

namespace {

using testing_support::SceneAsked;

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
  EXPECT_TRUE(SceneAsked("Levels"));
  // No frame has run since the first click, so the menu is still loaded and its second button can
  // be found.
  world().Find("Shop")->SendMessageUpwards("OnButtonShopClick");
  EXPECT_TRUE(SceneAsked("CarSelect"));
  EXPECT_EQ(world().activeSceneName(), "Menu") << "through the loading screen, at the end of the frame";
}

}  // namespace
