/*
 * Tests the popup that offers to replace the local progress with one found in the cloud. Its input
 * is the static state of GameCenterWrapper: level, coins and the optional progress itself.
 * ShowCloudProgress creates the popup, which becomes visible on a later frame and only on the
 * level map; a click on yes or no then removes it by the next frame.
 */
#include <gtest/gtest.h>

#include "core/flow/GameManager.h"
#include "engine/core/SceneManager.h"
#include "services/gameservices/CloudGameSave.h"
#include "services/gameservices/GameCenterWrapper.h"
#include "tests/support/ProgressFixture.h"

using PM = ProgressManager;

namespace {

class CloudGameSaveTest : public testing_support::ProgressTest {
 protected:
  // These statics outlive the world, and a progress left in them would be applied by the next test
  // that clicks yes.
  ~CloudGameSaveTest() override {
    GameCenterWrapper::loadedCloudProgress.reset();
    GameCenterWrapper::loadedLevelNum = 0;
    GameCenterWrapper::loadedLevelCoins = 0;
  }

  /// Opens the question for a found progress on the level map and lets it appear.
  CloudGameSave& Ask(int level, int coins) {
    // The state is set before the popup is made, so a single frame after this call is enough for
    // it to appear.
    GameManager::instance().currentState = GameManager::gameState::Levels;
    GameCenterWrapper::loadedLevelNum = level;
    GameCenterWrapper::loadedLevelCoins = coins;
    GameCenterWrapper::ShowCloudProgress();
    CloudGameSave* popup = CloudGameSave::instance();
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_NE(popup, nullptr);
    return *popup;
  }
};

}  // namespace

TEST_F(CloudGameSaveTest, TheQuestionShowsTheFoundLevelAndCoinsAndSurvivesSceneLoads) {
  CloudGameSave& popup = Ask(23, 4500);
  EXPECT_TRUE(PM::game().gameCenterCheckedCloudSave);
  EXPECT_FALSE(popup.goPanel1->activeSelf());  // it shows a frame later
  RunFrames(1);
  EXPECT_TRUE(popup.goPanel1->activeSelf());
  EXPECT_EQ(popup.levelNum, "23");
  EXPECT_EQ(popup.txtLevel->text, "23");
  EXPECT_EQ(popup.txtCoins->text, "4500");

  world().LoadScene("Empty");
  RunFrames(2);
  // The same address after the load shows that the popup was kept, not made anew.
  ASSERT_EQ(CloudGameSave::instance(), &popup);
  EXPECT_TRUE(popup.goPanel1->activeSelf());
}

TEST_F(CloudGameSaveTest, TheQuestionWaitsForTheLevelMap) {
  GameManager::instance().currentState = GameManager::gameState::Menu;
  GameCenterWrapper::loadedLevelNum = 7;
  GameCenterWrapper::ShowCloudProgress();
  CloudGameSave* popup = CloudGameSave::instance();
  ASSERT_NE(popup, nullptr);
  RunFrames(5);
  EXPECT_FALSE(popup->goPanel1->activeSelf());
  // The level is filled in only when the question appears, so it stays empty during the wait.
  EXPECT_TRUE(popup->levelNum.empty());
  GameManager::instance().currentState = GameManager::gameState::Levels;
  RunFrames(3);
  EXPECT_TRUE(popup->goPanel1->activeSelf());
  EXPECT_EQ(popup->levelNum, "7");
}

TEST_F(CloudGameSaveTest, YesReplacesTheLocalProgressAndClosesTheQuestion) {
  // Gives the world a named scene, which the loading screen must lead back to after the yes.
  ASSERT_TRUE(world().LoadSceneNow("Empty"));
  GameCenterWrapper::CloudProgress cloud;
  cloud.game.currency = 4500;
  cloud.levels.active_pack = 3;
  cloud.cars.resize(5);
  GameCenterWrapper::loadedCloudProgress = cloud;
  CloudGameSave& popup = Ask(23, 4500);
  RunFrames(1);

  popup.yes->Click();
  EXPECT_EQ(PM::game().currency, 4500);
  EXPECT_EQ(PM::levels().active_pack, 3);
  EXPECT_TRUE(PM::game().gameCenterCheckedCloudSave);
  RunFrames(1);
  EXPECT_EQ(CloudGameSave::instance(), nullptr);
  // The screen is built again from the new progress, through the loading screen.
  EXPECT_EQ(world().activeSceneName(), "Preloader");
  EXPECT_EQ(GameManager::instance().nextScene(), "Empty");
}

TEST_F(CloudGameSaveTest, NoKeepsTheLocalProgressAndClosesTheQuestion) {
  GameCenterWrapper::CloudProgress cloud;
  cloud.game.currency = 4500;
  GameCenterWrapper::loadedCloudProgress = cloud;
  // Differs from the cloud's 4500, so a wrong replacement would be seen.
  PM::game().currency = 12;
  CloudGameSave& popup = Ask(23, 4500);
  RunFrames(1);
  popup.no->Click();
  RunFrames(1);
  EXPECT_EQ(CloudGameSave::instance(), nullptr);
  EXPECT_EQ(PM::game().currency, 12);

  // Without a found progress the question shows 0 and 0, and yes only closes it.
  CloudGameSave& empty = Ask(0, 0);
  RunFrames(1);
  // Removed once the popup is up: the 4500 from the first half would otherwise be applied by this
  // yes, and the 12 below would be lost.
  GameCenterWrapper::loadedCloudProgress.reset();
  EXPECT_EQ(empty.txtCoins->text, "0");
  empty.yes->Click();
  RunFrames(1);
  EXPECT_EQ(CloudGameSave::instance(), nullptr);
  EXPECT_EQ(PM::game().currency, 12);
}
