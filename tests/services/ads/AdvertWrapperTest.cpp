/*
 * Follows a rewarded video request through the wrapper, from the call to the single true or false
 * the caller hears. A request freezes game time, shows the loader and pauses the music; the video
 * is asked for within the next frames, and its close undoes all of this and gives the answer.
 * Requests made meanwhile wait their turn. The tests step frames by hand and fire the reports
 * themselves, so the frame counts are part of what is checked.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/audio/Audio.h"
#include "engine/core/Time.h"
#include "screens/windows/NoVideoAvailable.h"
#include "services/ads/AdvertWrapper.h"
#include "tests/support/AdsFixture.h"

namespace {

class AdvertWrapperTest : public ads_testing::AdsTest {
 protected:
  /// A request as the game core makes it: no video means time running again, the no-video popup
  /// and a false answer.
  void Request(std::vector<bool>& answers) {
    // The two callbacks are alternatives and each adds one entry, so the length of `answers` is
    // the number of times the caller was answered. The list is held by reference and must outlive
    // the request.
    AdvertWrapper::instance().ShowVeskVideo(false, "Default", [&answers](bool ok) { answers.push_back(ok); },
                                            [&answers] {
                                              engine::Time::SetTimeScale(1);
                                              NoVideoAvailable::Show();
                                              answers.push_back(false);
                                            });
  }
  // Never handed to the wrapper, which has to find it in the world by itself.
  engine::SceneObject& Loader() { return world().CreateObject("LoaderCanvas"); }
  int Popups() {
    int n = 0;
    // Counts by object name, so a popup opened twice would give 2.
    world().ForEachObject([&](engine::SceneObject& o) { n += o.name() == "CanvasNoVideo"; }, true);
    return n;
  }
};

TEST_F(AdvertWrapperTest, TheCallerHearsTrueOnlyWhenTheRewardCameBeforeTheClose) {
  MakeAds();
  activity_->SetRewardReady(true);
  engine::SceneObject& loader = Loader();
  Audio::PlayBackgroundMusic("music_gameplay");
  for (bool rewarded : {true, false}) {
    SCOPED_TRACE(rewarded ? "rewarded" : "closed early");
    std::vector<bool> answers;
    Request(answers);
    // The freeze takes effect inside the request, before any frame has run.
    EXPECT_EQ(engine::Time::timeScale(), 0);
    RunFrames(2);
    // The calls are not cleared between the two passes, so the second pass expects a total of 2.
    ASSERT_EQ(activity_->Count("ShowReward"), rewarded ? 1u : 2u);
    EXPECT_TRUE(loader.activeSelf());
    EXPECT_TRUE(Audio::pausedBackground());
    EXPECT_TRUE(answers.empty());

    FromNative([&] {
      if (rewarded) activity_->FireRewarded();
      activity_->FireVideoClosed();
    });
    RunFrames(1);
    EXPECT_EQ(answers, std::vector<bool>{rewarded});
    EXPECT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(loader.activeSelf());
    EXPECT_FALSE(Audio::pausedBackground());
    EXPECT_TRUE(Audio::isBackgroundMusicPlaying());
    // Further frames must not bring a second answer for the same video.
    RunFrames(3);
    EXPECT_EQ(answers.size(), 1u);
  }
}

TEST_F(AdvertWrapperTest, NoVideoReadyOpensTheNoVideoPopupOnceAndAnswersFalse) {
  MakeAds();
  activity_->SetRewardReady(false);
  engine::SceneObject& loader = Loader();
  std::vector<bool> answers;
  Request(answers);
  EXPECT_TRUE(answers.empty()) << "never inside the request";
  RunFrames(5);
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_EQ(Popups(), 1);
  EXPECT_NE(NoVideoAvailable::window(), nullptr);
  // The no-video callback sets the time scale back to 1 itself.
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FALSE(loader.activeSelf());
  EXPECT_EQ(activity_->Count("ShowReward"), 0u);
}

TEST_F(AdvertWrapperTest, InTestModeTheAnswerComesTwoFramesAfterTheFirstRequestAndOneAfterLaterOnes) {
  MakeAds(/*testMode=*/true);
  Loader();
  std::vector<bool> answers;
  Request(answers);
  // The first request needs one frame more than later ones, because the wrapper does not know its
  // loader yet: no answer after frame one, true after frame two. The next request is answered in a
  // single frame.
  RunFrames(1);
  EXPECT_TRUE(answers.empty());
  RunFrames(1);
  EXPECT_EQ(answers, std::vector<bool>{true});

  Request(answers);  // the loader is remembered now
  RunFrames(1);
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_FALSE(AdvertWrapper::instance().loader->activeSelf());
}

TEST_F(AdvertWrapperTest, WithoutALoaderTheFlowStillAnswers) {
  MakeAds(/*testMode=*/true);
  std::vector<bool> answers;
  Request(answers);
  // The same two frames as with a loader; the search finds nothing and the flow goes on without
  // it.
  RunFrames(2);
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_FALSE(AdvertWrapper::instance().loader);
}

TEST_F(AdvertWrapperTest, ASecondRequestWhileOneRunsWaitsForItAndGetsItsOwnAnswer) {
  MakeAds();
  activity_->SetRewardReady(true);
  std::vector<bool> first, second;
  Request(first);
  RunFrames(2);
  Request(second);  // a double tap while the first video plays
  RunFrames(3);
  EXPECT_EQ(activity_->Count("ShowReward"), 1u) << "the second waits for the first";

  FromNative([&] {
    activity_->FireRewarded();
    activity_->FireVideoClosed();
  });
  // One frame does two things: it answers the first request and starts the waiting one. That is
  // why the time scale reads 0 here although the first video has closed.
  RunFrames(1);
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_TRUE(second.empty());
  EXPECT_EQ(engine::Time::timeScale(), 0) << "the second request froze the game again";

  RunFrames(2);
  EXPECT_EQ(activity_->Count("ShowReward"), 2u);
  // No reward is reported for the second video, so its false also shows that the first one's
  // reward did not carry over.
  FromNative([&] { activity_->FireVideoClosed(); });
  RunFrames(3);
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_EQ(second, std::vector<bool>{false});
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(AdvertWrapperTest, AVideoWhoseCloseIsLostCountsAsClosedAfterTheLimitAndTheNextRequestRuns) {
  MakeAds();
  activity_->SetRewardReady(true);
  std::vector<bool> first, second;
  Request(first);
  RunFrames(2);
  Request(second);
  FromNative([&] { activity_->FireRewarded(); });  // the reward comes, its close never does
  // Frames are a sixtieth of a second, so this is the limit counted in frames. The time scale is 0
  // throughout the wait, so the limit cannot be measured in game time.
  const int limitFrames = static_cast<int>(AdvertWrapper::kLostCloseSeconds * 60);
  RunFrames(limitFrames - 10);
  EXPECT_TRUE(first.empty()) << "the game stays frozen while the video may still be open";
  EXPECT_EQ(engine::Time::timeScale(), 0);
  // Takes the wait from 10 frames short of the limit to 10 past it. The first request ends within
  // these frames and the second one starts.
  RunFrames(20);
  EXPECT_EQ(first, std::vector<bool>{true}) << "the reward that came is not lost";
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "no close report"));

  RunFrames(2);
  ASSERT_EQ(activity_->Count("ShowReward"), 2u) << "the waiting request runs";
  FromNative([&] { activity_->FireVideoClosed(); });
  RunFrames(1);
  EXPECT_EQ(second, std::vector<bool>{false});
  EXPECT_EQ(engine::Time::timeScale(), 1);

  // A straggling close report, and the time-out of a video that did close, answer nobody again.
  FromNative([&] { activity_->FireVideoClosed(); });
  // Long enough for the second video's own limit to pass as well. Both lists must keep their
  // single entry.
  RunFrames(limitFrames + 10);
  EXPECT_EQ(first, std::vector<bool>{true});
  EXPECT_EQ(second, std::vector<bool>{false});
}

}  // namespace
