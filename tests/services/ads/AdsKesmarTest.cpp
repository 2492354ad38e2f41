/*
 * Follows ad reports from the activity's thread, through the bridge and the main thread
 * dispatcher, to the callbacks of the game. A request stores its callbacks in the bridge; the fake
 * activity then fires reports inside FromNative, and the next frame hands the video's callbacks
 * over on the main thread. Banner reports are different: their action runs directly on the
 * activity's thread. The tests cover order, repeated reports, a bridge, activity or dispatcher
 * that is absent, and two threads working at once.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Time.h"
#include "engine/device/DesktopActivity.h"
#include "tests/support/AdsFixture.h"

using KTR::AdsKesmar;

namespace {

class AdsKesmarTest : public ads_testing::AdsTest {
 protected:
  /// Asks for a video whose reward and close write into `seen`, noting the thread they ran on.
  void RequestVideo(std::string name = "") {
    // The name is captured by value because the callbacks may run long after this method has
    // returned. They also capture the fixture, whose lists they fill.
    AdsKesmar::ShowRewardedVideo(
        [this, name] {
          seen.push_back(name + "reward");
          threads.push_back(std::this_thread::get_id());
        },
        [this, name] {
          seen.push_back(name + "close");
          threads.push_back(std::this_thread::get_id());
        });
  }
  size_t EventCount(const std::string& key) const {
    size_t n = 0;
    // Each comparison adds 0 or 1, so the sum is the number of events with this key; their values
    // play no part.
    for (const auto& [k, v] : activity_->Events()) n += k == key;
    return n;
  }

  // Filled without a lock, which holds only as long as both callbacks run on the main thread; the
  // ids in `threads` let a test check that.
  std::vector<std::string> seen;
  std::vector<std::thread::id> threads;
};

TEST_F(AdsKesmarTest, RewardReportedBeforeCloseIsGrantedOnceThenClosesOnTheMainThread) {
  MakeAds();
  activity_->SetRewardReady(true);
  RequestVideo();
  EXPECT_EQ(activity_->Count("ShowReward"), 1u);
  EXPECT_EQ(EventCount("Rewarded_start"), 1u);

  // Both reports arrive before any frame runs. They are logged at once but only queued, so `seen`
  // stays empty until the frame below runs them in the order they came.
  FromNative([&] {
    activity_->FireRewarded();
    activity_->FireVideoClosed();
  });
  EXPECT_TRUE(seen.empty()) << "nothing runs on the activity's thread";
  EXPECT_TRUE(log().Contains("Dispatcher Rewarded!"));
  EXPECT_TRUE(log().Contains("Dispatcher Closed!"));

  RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"reward", "close"}));
  for (auto id : threads) EXPECT_EQ(id, mainThread_);
  EXPECT_EQ(EventCount("Rewarded_successed"), 1u);
  EXPECT_TRUE(log().Contains("Close Reward!"));
}

TEST_F(AdsKesmarTest, ReportsBeyondTheFirstRewardGrantNothing) {
  struct Case {
    const char* name;
    std::vector<std::string> reports;  // "reward", "close", "inter" in the order the activity sends them
    std::vector<std::string> expected;
    size_t successes;
  };
  // In "reward twice" the first report uses up the grant, the second finds nothing to give, and
  // the close still follows: one reward, one close, one success event. Without a reward report the
  // close comes alone and no success is counted.
  const std::vector<Case> cases = {
      {"reward twice", {"reward", "reward", "close"}, {"reward", "close"}, 1},
      {"close without reward", {"close"}, {"close"}, 0},
      {"close reported twice", {"close", "close"}, {"close"}, 0},
      {"interstitial after an unrewarded video", {"close", "inter"}, {"close"}, 0},
  };
  MakeAds();
  activity_->SetRewardReady(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    activity_->ClearCalls();
    // Asked for first and with no close action of its own. In the last case its report comes after
    // the video has closed; if it reached the video's close action, `seen` would hold "close"
    // twice.
    AdsKesmar::ShowInterstitial(nullptr);
    RequestVideo();
    FromNative([&] {
      for (const std::string& r : c.reports) {
        if (r == "reward") activity_->FireRewarded();
        if (r == "close") activity_->FireVideoClosed();
        if (r == "inter") activity_->FireInterstitialClosed();
      }
    });
    // The second frame gives a surplus callback the chance to show up before the lists are
    // compared.
    RunFrames(2);
    EXPECT_EQ(seen, c.expected);
    EXPECT_EQ(EventCount("Rewarded_successed"), c.successes);
  }
}

TEST_F(AdsKesmarTest, NoVideoReadyClosesBeforeTheRequestReturns) {
  MakeAds();
  activity_->SetRewardReady(false);
  // With no video ready the close runs inside this call, so a caller must be prepared for its
  // callback before the request returns. No start event is sent, since nothing started.
  RequestVideo();
  EXPECT_EQ(seen, (std::vector<std::string>{"close"}));
  EXPECT_EQ(activity_->Count("ShowReward"), 0u);
  EXPECT_EQ(EventCount("Rewarded_start"), 0u);
}

TEST_F(AdsKesmarTest, WithoutABridgeOrActivityNothingIsShownAndTheVideoClosesAtOnce) {
  activity_->SetRewardReady(true);
  // MakeAds has not run yet, so no bridge is live. The names in the two requests tell apart which
  // of the two situations produced each close.
  RequestVideo("no bridge ");
  EXPECT_FALSE(AdsKesmar::isHadInter());

  // The bridge exists from here on but has no activity behind it. The fixture still holds the
  // fake, so its call count can be read at the end.
  engine::NativeActivity::Install(nullptr);
  MakeAds();
  RequestVideo("no activity ");
  EXPECT_EQ(AdsKesmar::getBannerHeight(), 0);
  EXPECT_EQ(AdsKesmar::getBannerWidth("loading_ad", 100, 100, 4), 0.0f);
  EXPECT_EQ(seen, (std::vector<std::string>{"no bridge close", "no activity close"}));
  EXPECT_EQ(activity_->Count("ShowReward"), 0u);
}

TEST_F(AdsKesmarTest, ReportsArrivingWhileTheGameIsPausedAreHandedOverWithinAFrame) {
  MakeAds();
  activity_->SetRewardReady(true);
  RequestVideo();
  engine::Time::SetTimeScale(0);
  FromNative([&] {
    activity_->FireRewarded();
    activity_->FireVideoClosed();
  });
  // One frame is enough at time scale 0, so the queue is emptied per frame and does not wait for
  // game time to move.
  RunFrames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"reward", "close"}));
}

TEST_F(AdsKesmarTest, AReportWithNoDispatcherLiveIsDroppedWithAnErrorAndTheProcessGoesOn) {
  activity_->SetRewardReady(true);
  // Built by hand to get a bridge without a dispatcher beside it.
  engine::SceneObject& bridge = world().CreateObject("Bridge");
  bridge.AddComponent<AdsKesmar>();
  RequestVideo();
  FromNative([&] {
    activity_->FireRewarded();
    activity_->FireVideoClosed();
  });
  RunFrames(2);
  // The empty list also shows that the bridge took the request, because without a live bridge the
  // close would have run at once. Neither callback comes later: a dropped report is gone.
  EXPECT_TRUE(seen.empty());
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no dispatcher"));
}

TEST_F(AdsKesmarTest, ASecondCopyOfTheBridgeRemovesItself) {
  engine::SceneObject& ads = MakeAds();
  engine::SceneObject& copy = world().CreateObject("Copy");
  copy.AddComponent<AdsKesmar>();
  // The copy carries a dispatcher as well. The whole object goes, and the first bridge and a
  // dispatcher must still be there afterwards.
  copy.AddComponent<MainThreadDispatcher>();
  RunFrames(1);
  EXPECT_EQ(world().Find("Copy"), nullptr);
  EXPECT_EQ(AdsKesmar::instance(), ads.GetComponent<AdsKesmar>());
  EXPECT_TRUE(MainThreadDispatcher::Exists());
}

// The banner report runs on the activity's thread while the main thread keeps asking for banners,
// which replace the report's action; ThreadSanitizer watches the two meet.
TEST_F(AdsKesmarTest, BannerReportsOnTheActivityThreadMeetNewRequestsSafely) {
  MakeAds();
  activity_->SetBannerSize(320, 50);
  // Atomic because the action that counts runs on the activity's thread.
  std::atomic<int> loadingShown{0};
  // Puts an action in place before the thread starts reporting.
  KTR::AdsController::ShowBanner(0);
  std::atomic<bool> stop{false};
  std::thread native([&] {
    while (!stop) {
      activity_->FireBannerShown();
      activity_->FireLoadingBannerShown();
    }
  });
  for (int i = 0; i < 2000; ++i) {
    // Odd rounds ask for the small banner and even ones for the large, so the stored action is
    // swapped 2000 times while reports read it.
    if (i % 2) KTR::AdsController::ShowBanner(0);
    else KTR::AdsController::ShowLargeBanner(2, [&] { ++loadingShown; });
  }
  stop = true;
  // The thread uses `stop` and the fixture by reference, so it must have ended before the checks
  // go on and the locals go away.
  native.join();

  // One slot serves both banners: the last request's action is the one that runs.
  KTR::AdsController::ShowBanner(0);
  FromNative([&] { activity_->FireLoadingBannerShown(); });
  EXPECT_EQ(KTR::AdsController::_heightBanner, 50);
  KTR::AdsController::HideBanner();
  EXPECT_EQ(KTR::AdsController::_heightBanner, 0);
}

// The engine's desktop activity answers on its own thread. While its video plays it has no other
// ready, so a second request closes at once and the first still gets its reward and its close.
TEST_F(AdsKesmarTest, OverlappingRequestsOnTheDesktopActivityEachHearOneClose) {
  engine::DesktopActivity::Options options;
  options.answerDelaySeconds = 0;
  auto desktop = std::make_shared<engine::DesktopActivity>(options);
  engine::NativeActivity::Install(desktop);
  MakeAds();

  RequestVideo("first ");
  // The second request must meet an open video. Sent earlier, it could find the activity still
  // ready, and the order checked below would no longer be certain.
  ASSERT_TRUE(desktop->WaitFor([](const auto& s) { return s.videoOpen; }, 10));
  RequestVideo("second ");
  ASSERT_TRUE(desktop->FinishVideo(true));
  // The activity answers on its thread; frames run until its answers are in (bounded).
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Three entries are expected: the close of the second request, then the reward and the close of
  // the first. The deadline keeps a lost answer from hanging the test, and the two frames after
  // the loop would bring out a surplus one.
  while (seen.size() < 3 && std::chrono::steady_clock::now() < deadline) {
    RunFrames(1);
    std::this_thread::yield();
  }
  RunFrames(2);
  EXPECT_EQ(seen, (std::vector<std::string>{"second close", "first reward", "first close"}));
  for (auto id : threads) EXPECT_EQ(id, mainThread_);
}

}  // namespace
