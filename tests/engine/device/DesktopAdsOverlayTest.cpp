/*
 * Checks that the ads overlay, installed over the UI's input source, lets touches through while no
 * ad is open and keeps them for itself while a video plays. A scripted source supplies the
 * touches, and pressing the overlay's button ends the video, whose callbacks then arrive on the
 * activity's thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/device/DesktopActivity.h"
#include "engine/device/DesktopAdsOverlay.h"
#include "engine/device/DesktopAdsView.h"
#include "engine/ui/UiSystem.h"
#include "tests/support/EngineFixture.h"

namespace {

class ScriptedTouches final : public engine::UiInputSource {
 public:
  std::vector<engine::UiTouch> next;
  // Hands each scripted list out once and leaves an empty one, so a touch is not repeated on the
  // next read.
  std::vector<engine::UiTouch> Touches() override { return std::exchange(next, {}); }
};

class DesktopAdsOverlayTest : public testing_support::EngineTest {
 protected:
  DesktopAdsOverlayTest() {
    engine::DesktopActivity::Options quick;
    quick.answerDelaySeconds = 0;
    activity = std::make_shared<engine::DesktopActivity>(quick);
    // The activity replaced here is kept so that the destructor can put it back for later tests.
    previous = engine::NativeActivity::Install(activity);
  }
  ~DesktopAdsOverlayTest() override { engine::NativeActivity::Install(previous); }

  std::shared_ptr<engine::DesktopActivity> activity;
  std::shared_ptr<engine::NativeActivity> previous;
};

}  // namespace

TEST_F(DesktopAdsOverlayTest, AnOpenVideoTakesEveryTouchAndItsButtonsEndIt) {
  engine::UiSystem& ui = engine::UiSystem::Of(world());
  auto touches = std::make_shared<ScriptedTouches>();
  // Has to precede the overlay's Install, which then stands in front of this source.
  ui.SetInputSource(touches);
  engine::DesktopAdsOverlay::Install(world(), ui);
  engine::Vector2 screen = ui.screenSize();

  touches->next = {{0, {100, 100}, engine::UiTouch::Phase::Began}};
  EXPECT_EQ(ui.inputSource()->Touches().size(), 1u) << "no ad open: the widgets get their touches";

  std::atomic<int> rewarded{0}, closed{0};
  activity->ShowReward([&] { ++closed; }, [&] { ++rewarded; });
  ASSERT_TRUE(activity->WaitFor([](const auto& s) { return s.videoOpen; }, 10));
  auto layout = engine::DesktopAdsView::LayOut(activity->State(), screen);
  ASSERT_TRUE(layout.videoWatched);
  engine::Vector2 topLeft = layout.videoWatched->center();
  // The layout counts y from the top: on a screen 720 high, a button centred 500 down is touched
  // at 220.
  engine::Vector2 point{topLeft.x, screen.y - topLeft.y};  // widgets count from the lower left

  touches->next = {{0, point, engine::UiTouch::Phase::Began}};
  EXPECT_TRUE(ui.inputSource()->Touches().empty()) << "the overlay keeps the press from the game";
  touches->next = {{0, point, engine::UiTouch::Phase::Ended}};
  EXPECT_TRUE(ui.inputSource()->Touches().empty());
  ASSERT_TRUE(activity->WaitFor([](const auto& s) { return !s.videoOpen; }, 10));
  // The callbacks run on the activity's thread just after it closes the video.
  for (int i = 0; i < 5000 && closed.load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(closed.load(), 1);
  EXPECT_EQ(rewarded.load(), 1) << "watched to the end: reward, then close";
}
