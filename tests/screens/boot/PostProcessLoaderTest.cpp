/*
 * Runs the start-up component for a number of frames and notes in which frame each of its effects
 * first shows. The first frame sets the frame rate, clears notifications and completes the pack
 * list; after a second of real time come the session, the manager object, the services and at last
 * the sign-in. The sign-in stays open until the test answers it, so tests must first run enough
 * frames to reach it.
 */
#include "screens/boot/PostProcessLoader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Time.h"
#include "tests/support/ScreensFixture.h"

namespace {

using screens_testing::ScreensTest;

class PostProcessLoaderTest : public ScreensTest {
 protected:
  /// The first frame (counted from 1) in which `seen` held, running up to `maxFrames`.
  struct Firsts {
    // Frames count from 1, so 0 means that the effect was never seen.
    int frameRate = 0, notificationsCleared = 0, packsGrown = 0, session = 0, manager = 0, fuel = 0,
        gameServices = 0, retention = 0, signIn = 0;
  };
  // Adds the component to a fresh object and looks at the world after each frame. The effects are
  // read from outside, through globals, named objects, the log and the recorded service calls.
  Firsts Boot(int maxFrames) {
    world().CreateObject("Boot").AddComponent<PostProcessLoader>();
    // Counted after the component is added, so only listeners that arrive during the frames make
    // the number grow.
    const size_t sceneListeners = world().sceneLoaded.size();
    Firsts first;
    auto mark = [](int& slot, bool now, int frame) {
      // Only the first sighting is kept; a condition that stays true does not move the slot.
      if (now && slot == 0) slot = frame;
    };
    for (int frame = 1; frame <= maxFrames; ++frame) {
      RunFrames(1);
      mark(first.frameRate, engine::Time::targetFrameRate() == 60, frame);
      mark(first.notificationsCleared, notifications_->Pending().empty(), frame);
      mark(first.packsGrown, ProgressManager::levels()._pack.size() == 7, frame);
      // The analytics session follows scene loads from its start.
      mark(first.session, world().sceneLoaded.size() > sceneListeners, frame);
      mark(first.manager, world().Find("_gameManager") != nullptr, frame);
      mark(first.fuel, world().Find("_gameEnergy") != nullptr, frame);
      mark(first.gameServices, GameCenterWrapper::isInited, frame);
      mark(first.retention, log().Contains("Analytics: retention | rolling retention | day_1"), frame);
      mark(first.signIn, std::count(services_->calls.begin(), services_->calls.end(), "Authenticate") == 1, frame);
    }
    return first;
  }
};

TEST_F(PostProcessLoaderTest, EachStepRunsInItsFrameAndTheAdWaitIsOneSecondOfRealTime) {
  notifications_->Schedule(2, "Gravelrush", "The tank is full", 600, true);
  // Paused: the wait for the ad layer runs on real time all the same.
  engine::Time::SetTimeScale(0);

  // The wait takes about 60 frames, so 90 leave room for all the later steps.
  const Firsts first = Boot(90);

  EXPECT_EQ(first.frameRate, 1);
  EXPECT_EQ(first.notificationsCleared, 1);
  // The wait begins in frame 2 and takes a second of frames.
  EXPECT_NEAR((first.session - 2) * kFrame, 1.0, kFrame + 1e-4) << "session in frame " << first.session;
  // For example, a session in frame 62 puts the manager in 63, fuel, game services and retention
  // in 64, and the sign-in in 66.
  EXPECT_EQ(first.manager, first.session + 1);
  EXPECT_EQ(first.fuel, first.session + 2);
  EXPECT_EQ(first.gameServices, first.session + 2);
  EXPECT_EQ(first.retention, first.session + 2);
  // Two frames after step 5: the frame of step 6 and the sign-in routine's own frame.
  EXPECT_EQ(first.signIn, first.session + 4);
  EXPECT_EQ(ProgressManager::levels().retention.size(), 1u);
}

TEST_F(PostProcessLoaderTest, AnOlderPackListGrowsByOneClosedPackAndNothingIsSaved) {
  auto& packs = ProgressManager::levels()._pack;
  packs.resize(6);
  // An open pack in the middle of the list shows whether growing it keeps the old entries.
  packs[3].emplace().isOpen = true;
  // This is a copy, because the list itself is changed by the run.
  const auto before = packs;

  Boot(1);

  const auto& after = ProgressManager::levels()._pack;
  ASSERT_EQ(after.size(), 7u);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), after.begin())) << "the old entries stay, in order";
  ASSERT_TRUE(after[6].has_value());
  EXPECT_FALSE(after[6]->isOpen);
  EXPECT_EQ(after[6]->_level.size(), 14u);
  EXPECT_FALSE(store().HasKey(kLevelsKey)) << "written with the next full save";
  EXPECT_TRUE(after[3]->isOpen);
}

TEST_F(PostProcessLoaderTest, AFullPackListIsLeftAlone) {
  auto& packs = ProgressManager::levels()._pack;
  // Eight is more than the seven the component fills up to, so this also shows that a longer list
  // is not cut.
  packs.resize(8);
  Boot(1);
  EXPECT_EQ(ProgressManager::levels()._pack.size(), 8u);
}

TEST_F(PostProcessLoaderTest, TheSignInOutcomeIsRecordedAndASuccessLoadsTheSaves) {
  for (bool success : {true, false}) {
    SCOPED_TRACE(success);
    ResetWorld();
    Reload();
    services_->calls.clear();
    log().Clear();
    // The sign-in is asked for a few frames after the one-second wait, so 70 frames reach it.
    const Firsts first = Boot(70);
    ASSERT_GT(first.signIn, 0);

    ASSERT_TRUE(services_->CompleteSignIn(success));
    EXPECT_TRUE(log().Contains(std::string("Login to GP success  ==> ") + (success ? "True" : "False")));
    EXPECT_EQ(ProgressManager::game().LoginToGP, success);
    EXPECT_FALSE(GameCenterWrapper::isLoggedIn()) << "only the game record keeps the outcome";
    RunFrames(3);
    // The completed line contains the same words, which makes it the third match on success.
    EXPECT_EQ(log().Count("WAITING FOR GAME_CENTER"), success ? 3u : 2u) << "the callback's line, the wait's line";
    EXPECT_EQ(log().Contains("WAITING FOR GAME_CENTER_COMPLETED"), success);
  }
}

TEST_F(PostProcessLoaderTest, ASignInThatAnswersAfterTheTitleIsGoneIsStillRecorded) {
  Boot(70);
  // Destroying the object ends its waiting routine, but the sign-in answer still reaches the
  // progress record.
  world().DestroyImmediate(*world().Find("Boot"));
  ASSERT_TRUE(services_->CompleteSignIn(true));
  EXPECT_TRUE(ProgressManager::game().LoginToGP);
  RunFrames(2);
  EXPECT_FALSE(log().Contains("WAITING FOR GAME_CENTER_COMPLETED")) << "nothing is left to wait on";
}

}  // namespace
