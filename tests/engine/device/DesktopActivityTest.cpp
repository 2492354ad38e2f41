/*
 * Drives a DesktopActivity the way a game would, asking for videos, banners and interstitials, and
 * checks which callbacks come back, in what order and on which thread. Answers arrive on another
 * thread, so a test typically asks, waits on the activity's state until the ad is open, ends the
 * ad, then waits until its Answers recorder holds enough reports before comparing them. One test
 * runs on the frame clock instead, where calls to Advance bring the answers. The last tests cover
 * layout arithmetic, event logging, installing an activity as the current one, and a fake whose
 * answers the test fires by hand.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/device/DesktopActivity.h"
#include "tests/support/device/FakeNativeActivity.h"

using engine::AdsReadiness;
using engine::DesktopActivity;
using engine::Rect;

namespace {

/// Collects what the activity's callbacks report, with the thread each ran on.
class Answers {
 public:
  // The label is copied into the callback, but the recorder is reached through `this`, so it must
  // still exist when the callback runs. Label and thread id are added under one lock, which keeps
  // entry i of both lists about the same call.
  engine::NativeActivity::Callback Note(std::string what) {
    return [this, what] {
      std::lock_guard lock(mutex_);
      seen_.push_back(what);
      threads_.push_back(std::this_thread::get_id());
      arrived_.notify_all();
    };
  }
  // Counts every report since construction, as nothing clears the list: a test that has seen one
  // answer waits for 2 to get the next. Gives false after 10 seconds, so a lost answer fails the
  // test instead of hanging it.
  bool WaitFor(size_t count) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, std::chrono::seconds(10), [&] { return seen_.size() >= count; });
  }
  // Returns a copy made under the lock, so the caller can compare it while the activity's thread
  // goes on adding.
  std::vector<std::string> Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::vector<std::thread::id> Threads() {
    std::lock_guard lock(mutex_);
    return threads_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::vector<std::string> seen_;
  std::vector<std::thread::id> threads_;
};

// A delay of zero still answers from another thread, so tests using these options have to wait for
// the answer.
DesktopActivity::Options Quick(AdsReadiness readiness = AdsReadiness::Available) {
  DesktopActivity::Options options;
  options.readiness = readiness;
  options.answerDelaySeconds = 0;
  return options;
}

bool VideoOpen(const DesktopActivity::Snapshot& s) { return s.videoOpen; }

TEST(DesktopActivityTest, WatchedVideoRewardsThenClosesOnTheActivityThread) {
  DesktopActivity activity(Quick());
  Answers answers;
  EXPECT_TRUE(activity.isRewardReady());
  // The close callback is the first argument and the reward the second, the reverse of the order
  // in which they are reported.
  activity.ShowReward(answers.Note("closed"), answers.Note("rewarded"));
  // The video opens some time after the request, and FinishVideo returns false when none is open,
  // so this wait has to come first.
  ASSERT_TRUE(activity.WaitFor(VideoOpen, 10));
  EXPECT_FALSE(activity.isRewardReady()) << "a second video cannot start while one plays";
  EXPECT_TRUE(answers.Seen().empty()) << "nothing is reported until the video ends";

  ASSERT_TRUE(activity.FinishVideo(true));
  ASSERT_TRUE(answers.WaitFor(2));
  EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"rewarded", "closed"}));
  for (auto id : answers.Threads()) EXPECT_NE(id, std::this_thread::get_id());
  auto state = activity.State();
  EXPECT_FALSE(state.videoOpen);
  EXPECT_EQ(state.lastVideo, DesktopActivity::VideoEnd::WatchedToEnd);
  EXPECT_FALSE(activity.FinishVideo(true)) << "no video is open any more";
}

TEST(DesktopActivityTest, VideoClosedEarlyOnlyCloses) {
  DesktopActivity activity(Quick());
  Answers answers;
  activity.ShowReward(answers.Note("closed"), answers.Note("rewarded"));
  ASSERT_TRUE(activity.WaitFor(VideoOpen, 10));
  ASSERT_TRUE(activity.FinishVideo(false));
  ASSERT_TRUE(answers.WaitFor(1));
  // A later video's answers come after the first one's, so once they are in the first is complete.
  activity.ShowReward(answers.Note("second closed"), nullptr);
  ASSERT_TRUE(activity.WaitFor(VideoOpen, 10));
  activity.FinishVideo(true);
  ASSERT_TRUE(answers.WaitFor(2));
  // Had the first video wrongly given its reward, "rewarded" would stand between these two and the
  // comparison would fail.
  EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"closed", "second closed"}));
  EXPECT_NE(answers.Threads()[0], std::this_thread::get_id());
}

TEST(DesktopActivityTest, WithoutAdsNothingIsReadyAndAVideoClosesAtOnce) {
  DesktopActivity activity(Quick(AdsReadiness::None));
  Answers answers;
  EXPECT_FALSE(activity.isRewardReady());
  EXPECT_FALSE(activity.isInterReady());
  EXPECT_EQ(activity.getLoadingBannerWidth(), 0);
  EXPECT_EQ(activity.getBannerWidth("loading_ad", 1000, 500, 4), 0);
  activity.ShowBanner(answers.Note("banner"), 0);
  activity.ShowInterstitial(answers.Note("inter closed"));
  // Asked for last on purpose: when its close arrives alone, the banner and interstitial requests
  // made before it have had no answer.
  activity.ShowReward(answers.Note("closed"), answers.Note("rewarded"));
  ASSERT_TRUE(answers.WaitFor(1));
  EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"closed"}));
  EXPECT_FALSE(activity.State().bannerShown);
  EXPECT_EQ(activity.getBannerHeight(), 0);

  activity.SetReadiness(AdsReadiness::Available);
  EXPECT_TRUE(activity.isRewardReady());
}

TEST(DesktopActivityTest, BannerReportsItsHeightFromTheShownCallback) {
  DesktopActivity activity(Quick());
  Answers answers;
  // Neither a real height nor the 0 of a hidden banner, so a callback that did not run shows up as
  // -1.
  int reported = -1;
  // The facade's report asks the activity for the height from inside the callback.
  activity.ShowBanner(
      [&] {
        // Written before Note takes the recorder's lock. WaitFor takes the same lock, which makes
        // the value visible to the test thread when it reads `reported`.
        reported = activity.getBannerHeight();
        answers.Note("shown")();
      },
      0);
  ASSERT_TRUE(answers.WaitFor(1));
  EXPECT_EQ(reported, 50);
  auto state = activity.State();
  EXPECT_TRUE(state.bannerShown);
  EXPECT_FALSE(state.bannerTop);
  EXPECT_EQ(activity.getBannerWidth(), 320);

  // Hiding takes effect in the call itself, so the state is checked without a wait.
  activity.HideBanner();
  EXPECT_FALSE(activity.State().bannerShown);
  EXPECT_EQ(activity.getBannerHeight(), 0);

  // A banner hidden before it came up never reports; the next request still does. The activity's
  // thread is held inside a callback meanwhile, so none of the three requests is answered early.
  std::promise<void> release;
  // A shared_future can be copied into the callback below; a plain future can only be moved.
  std::shared_future<void> released = release.get_future().share();
  activity.ShowBanner(
      [&, released] {
        answers.Note("holding")();
        released.wait();
      },
      0);
  // The second report after "shown" is "holding", so from here the activity's thread answers
  // nothing more until `release` is set.
  ASSERT_TRUE(answers.WaitFor(2));
  activity.ShowBanner(answers.Note("hidden too soon"), 1);
  activity.HideBanner();
  activity.ShowBanner(answers.Note("top"), 1);
  release.set_value();
  ASSERT_TRUE(answers.WaitFor(3));
  // A report from the hidden banner would have come before "top" and taken the third place.
  EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"shown", "holding", "top"}));
  EXPECT_TRUE(activity.State().bannerTop);
}

TEST(DesktopActivityTest, LoadingBannerAndInterstitial) {
  DesktopActivity activity(Quick());
  Answers answers;
  activity.ShowLoadingBanner(answers.Note("loading shown"), 2);
  ASSERT_TRUE(answers.WaitFor(1));
  auto state = activity.State();
  EXPECT_TRUE(state.loadingBannerShown);
  EXPECT_EQ(state.loadingBannerPosition, 2);
  EXPECT_EQ(state.loadingBannerSize, engine::Vector2(300, 250));
  activity.HideLoadingBanner();
  activity.HideLoadingBanner();  // harmless when none is shown
  EXPECT_FALSE(activity.State().loadingBannerShown);

  // With no interstitial open there is nothing to close, and the call says so by returning false.
  EXPECT_FALSE(activity.CloseInterstitial());
  activity.ShowInterstitial(answers.Note("inter closed"));
  ASSERT_TRUE(activity.WaitFor([](const auto& s) { return s.interstitialOpen; }, 10));
  EXPECT_FALSE(activity.isInterReady());
  EXPECT_TRUE(activity.CloseInterstitial());
  // Two in total: the loading banner's report from above and this close.
  ASSERT_TRUE(answers.WaitFor(2));
  EXPECT_EQ(answers.Seen().back(), "inter closed");
  EXPECT_NE(answers.Threads().back(), std::this_thread::get_id());
  EXPECT_TRUE(activity.isInterReady());
}

// On the frame clock an answer comes in the Advance that reaches its delay, the 12th frame of
// 1/60 s after a 0.2 s request, however long the frames take in real time; what a frame asks
// (closing the video) is answered in the next Advance, never in between.
TEST(DesktopActivityTest, OnTheFrameClockAnswersComeAfterTheFramesOfTheirDelay) {
  // Both speeds are needed to tell frame time from real time. At 30 ms a frame, 11 frames last at
  // least 330 ms, so a real clock would answer too early; with no sleep, 12 frames pass in far
  // less than 200 ms, so it would answer too late.
  for (auto frameTakes : {std::chrono::milliseconds(0), std::chrono::milliseconds(30)}) {
    SCOPED_TRACE(frameTakes.count());
    DesktopActivity::Options options;
    options.frameClock = true;
    DesktopActivity activity(options);
    Answers answers;
    const float frame = 1.0f / 60.0f;  // as the app's loop advances it
    auto frames = [&](int count) {
      for (int i = 0; i < count; ++i) {
        std::this_thread::sleep_for(frameTakes);
        activity.Advance(frame);
      }
    };
    activity.ShowBanner(answers.Note("banner"), 0);
    // 11 frames add up to about 0.183 s, just short of the 0.2 s delay.
    frames(11);
    EXPECT_TRUE(answers.Seen().empty()) << "answered before 0.2 s of frames";
    EXPECT_FALSE(activity.State().bannerShown);
    frames(1);
    // There is no WaitFor here: the answer must be in when Advance returns, even though it ran on
    // another thread.
    EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"banner"})) << "the 12th frame brings the answer";
    EXPECT_TRUE(activity.State().bannerShown);
    for (auto id : answers.Threads()) EXPECT_NE(id, std::this_thread::get_id());

    activity.ShowReward(answers.Note("closed"), answers.Note("rewarded"));
    frames(12);
    if (!activity.FinishVideo(true)) {
      ADD_FAILURE() << "no video open 12 frames after it was asked for";
      // Goes on to the next frame time, where an ASSERT would leave the test and skip it.
      continue;
    }
    // Gives the other thread time to report too early, which the next check would then catch.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"banner"})) << "the video's end is reported at the next frame only";
    frames(1);
    EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"banner", "rewarded", "closed"}));
  }
}

TEST(DesktopActivityTest, NativeAdLayoutFollowsThePositionCodes) {
  // Frame 1000 x 500, ad 200 x 100; corners measured from the frame's lower-left corner.
  struct Case {
    // The free space is 1000 - 200 = 800 across and 500 - 100 = 400 up, so x is 0, 400 or 800 and
    // y is 0, 200 or 400. Codes 9 and -1 land in the centre, as 4 does.
    int code;
    float x, y;
  } cases[] = {{0, 400, 0},   {1, 400, 400}, {2, 0, 200}, {3, 800, 200}, {4, 400, 200},
               {5, 0, 400},   {6, 0, 0},     {7, 800, 400}, {8, 800, 0}, {9, 400, 200}, {-1, 400, 200}};
  for (const auto& c : cases)
    EXPECT_EQ(DesktopActivity::LayOut({1000, 500}, {200, 100}, c.code), (Rect{c.x, c.y, 200, 100})) << c.code;
  // Each side is cut to the frame by itself, 200 to 150 and 100 to 80, without keeping the ad's
  // proportions. No space is left over, so the corner code no longer moves it.
  EXPECT_EQ(DesktopActivity::LayOut({150, 80}, {200, 100}, 7), (Rect{0, 0, 150, 80})) << "shrunk to fit";

  DesktopActivity activity(Quick());
  // The loading ad measures 300 x 250, so code 7 puts it at x = 1000 - 300 = 700 and y = 500 - 250
  // = 250.
  EXPECT_EQ(activity.getBannerWidth("loading_ad", 1000, 500, 7), 300);
  EXPECT_EQ(activity.getBannerHeight("loading_ad", 1000, 500, 7), 250);
  EXPECT_EQ(activity.getBannerXOfEngine("loading_ad", 1000, 500, 7), 700);
  EXPECT_EQ(activity.getBannerYOfEngine("loading_ad", 1000, 500, 7), 250);
}

TEST(DesktopActivityTest, EventsGoToTheLogAndReadinessParses) {
  engine::Log::Capture log;
  DesktopActivity activity(Quick());
  activity.LogEvent("Rewarded_start", "");
  EXPECT_TRUE(log.Contains("\"Rewarded_start\""));

  EXPECT_EQ(engine::ParseAdsReadiness("available"), AdsReadiness::Available);
  EXPECT_EQ(engine::ParseAdsReadiness("none"), AdsReadiness::None);
  // An unknown word gives no value instead of falling back to one of the readiness states.
  EXPECT_EQ(engine::ParseAdsReadiness("some"), std::nullopt);
}

TEST(NativeActivityTest, InstalledActivityIsCurrentAndNoneByDefault) {
  // Install hands back the activity it replaces. It is kept and put back at the end, because the
  // current activity is shared by the whole process and later tests would otherwise find the fake.
  auto before = engine::NativeActivity::Install(nullptr);
  EXPECT_EQ(engine::NativeActivity::Current(), nullptr);
  EXPECT_EQ(DesktopActivity::Installed(), nullptr);
  auto desktop = std::make_shared<DesktopActivity>(Quick());
  engine::NativeActivity::Install(desktop);
  EXPECT_EQ(DesktopActivity::Installed(), desktop.get());
  auto fake = std::make_shared<testing_support::FakeNativeActivity>();
  EXPECT_EQ(engine::NativeActivity::Install(fake), desktop);
  EXPECT_EQ(engine::NativeActivity::Current(), fake.get());
  // Installed looks for a DesktopActivity in particular, so it is null while another kind of
  // activity is current.
  EXPECT_EQ(DesktopActivity::Installed(), nullptr);
  engine::NativeActivity::Install(before);
}

TEST(FakeNativeActivityTest, AnswersWhenTheTestSaysFromTheActivityThread) {
  testing_support::FakeNativeActivity fake;
  fake.SetRewardReady(true);
  Answers answers;
  EXPECT_TRUE(fake.isRewardReady());
  fake.ShowReward(answers.Note("closed"), answers.Note("rewarded"));
  fake.LogEvent("Rewarded_start", "");
  EXPECT_TRUE(answers.Seen().empty());
  // Returns after the function has run on the other thread, so the reports can be read without
  // waiting.
  testing_support::FakeNativeActivity::OnActivityThread([&] {
    fake.FireRewarded();
    // Firing again calls the same callback again: the fake does not drop it after its first use.
    fake.FireRewarded();
    fake.FireVideoClosed();
  });
  EXPECT_EQ(answers.Seen(), (std::vector<std::string>{"rewarded", "rewarded", "closed"}));
  EXPECT_NE(answers.Threads()[0], std::this_thread::get_id());
  EXPECT_FALSE(fake.FireBannerShown()) << "no banner was asked for";
  EXPECT_EQ(fake.Count("ShowReward"), 1u);
  // Calls made through the activity's interface are listed in order with their arguments; the
  // test's own SetRewardReady and Fire calls are not among them.
  EXPECT_EQ(fake.Calls(), (std::vector<std::string>{"isRewardReady()", "ShowReward()", "LogEvent(Rewarded_start, )"}));
  EXPECT_EQ(fake.Events(), (std::vector<std::pair<std::string, std::string>>{{"Rewarded_start", ""}}));
}

}  // namespace
