/*
 * Draws the ads view into a NullBackend, which records what is drawn, and taps it at chosen points
 * to see what the activity does. Tests first wait for the ad to be up, then find a button through
 * its recorded text or through LayOut and tap its centre. Taps elsewhere are taken too, but leave
 * the ad open.
 */
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "engine/device/DesktopAdsView.h"
#include "engine/render/NullBackend.h"

using engine::DesktopActivity;
using engine::DesktopAdsView;
using engine::Rect;

namespace {

DesktopActivity::Options Quick() {
  DesktopActivity::Options options;
  options.answerDelaySeconds = 0;
  return options;
}

// Draws one frame from a snapshot of the activity's state and looks the text up in it; a null
// result means the text was not drawn.
const engine::DrawRecord* Drawn(const DesktopActivity& activity, engine::NullBackend& backend, const char* text) {
  backend.BeginFrame();
  DesktopAdsView::Draw(activity.State(), backend);
  backend.EndFrame();
  return backend.FindText(text);
}

// A desktop has no banner to show: shown banners draw nothing over the screens under them, while
// the activity still holds them shown at their sizes for the facade.
TEST(DesktopAdsViewTest, ShownBannersDrawNothing) {
  DesktopActivity activity(Quick());
  engine::NullBackend backend(1280, 720);
  activity.ShowBanner(nullptr, 0);
  activity.ShowLoadingBanner(nullptr, 4);
  ASSERT_TRUE(activity.WaitFor([](const auto& s) { return s.bannerShown && s.loadingBannerShown; }, 10));
  EXPECT_EQ(activity.State().bannerSize, (engine::Vector2{320, 50}));
  EXPECT_EQ(activity.State().loadingBannerSize, (engine::Vector2{300, 250}));
  // The text looked up does not matter here, since the check below counts every record of the
  // frame.
  Drawn(activity, backend, "");
  EXPECT_TRUE(backend.records().empty());
}

TEST(DesktopAdsViewTest, TheVideoOverlayIsWatchedOrClosedByTap) {
  DesktopActivity activity(Quick());
  engine::NullBackend backend(1280, 720);
  engine::Vector2 screen{1280, 720};
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<std::string> seen;
  // The callbacks run on the activity's thread, so `seen` is changed under the mutex that the
  // waits below also hold.
  auto note = [&](std::string what) {
    return [&, what] {
      std::lock_guard lock(mutex);
      seen.push_back(what);
      cv.notify_all();
    };
  };
  EXPECT_FALSE(DesktopAdsView::Tap(activity, {640, 400}, screen)) << "nothing open takes no tap";

  activity.ShowReward(note("closed"), note("rewarded"));
  ASSERT_TRUE(activity.WaitFor([](const auto& s) { return s.videoOpen; }, 10));
  ASSERT_NE(Drawn(activity, backend, "Rewarded video"), nullptr);
  auto* watch = backend.FindText("Watch to the end");
  ASSERT_NE(watch, nullptr);
  ASSERT_NE(backend.FindText("Close"), nullptr);

  EXPECT_TRUE(DesktopAdsView::Tap(activity, {5, 5}, screen)) << "the overlay takes every tap";
  EXPECT_TRUE(activity.State().videoOpen);
  EXPECT_TRUE(DesktopAdsView::Tap(activity, watch->rect.center(), screen));
  std::unique_lock lock(mutex);
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return seen.size() == 2; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"rewarded", "closed"}));
  // Released so the next video's callbacks can take the mutex; holding it would block them, and
  // locking it again further down would throw.
  lock.unlock();

  activity.ShowReward(note("closed early"), note("no reward"));
  ASSERT_TRUE(activity.WaitFor([](const auto& s) { return s.videoOpen; }, 10));
  auto layout = DesktopAdsView::LayOut(activity.State(), screen);
  EXPECT_TRUE(DesktopAdsView::Tap(activity, layout.videoClose->center(), screen));
  lock.lock();
  // Three in total: two reports from the first video and one from this. A wrong reward would
  // arrive before the close and fail the next check.
  ASSERT_TRUE(cv.wait_for(lock, std::chrono::seconds(10), [&] { return seen.size() == 3; }));
  EXPECT_EQ(seen.back(), "closed early");
  EXPECT_EQ(activity.State().lastVideo, DesktopActivity::VideoEnd::ClosedEarly);
}

TEST(DesktopAdsViewTest, TheInterstitialClosesFromItsButton) {
  DesktopActivity activity(Quick());
  engine::NullBackend backend(800, 600);
  activity.ShowInterstitial(nullptr);
  ASSERT_TRUE(activity.WaitFor([](const auto& s) { return s.interstitialOpen; }, 10));
  ASSERT_NE(Drawn(activity, backend, "Interstitial ad"), nullptr);
  auto* close = backend.FindText("Close");
  ASSERT_NE(close, nullptr);
  // The middle of the 800 x 600 screen lies outside the button, so the tap is taken without
  // closing anything.
  EXPECT_TRUE(DesktopAdsView::Tap(activity, {400, 300}, {800, 600}));
  EXPECT_TRUE(activity.State().interstitialOpen);
  EXPECT_TRUE(DesktopAdsView::Tap(activity, close->rect.center(), {800, 600}));
  // The tap closes the interstitial within the call, so no wait is needed.
  EXPECT_FALSE(activity.State().interstitialOpen);
}

}  // namespace
