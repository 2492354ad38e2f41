/*
 * Tests the daily bonus window against a fake clock and a settings store the test fills itself. A
 * test stores a streak day and the age of the last collection, then opens the window, which reads
 * both as it is enabled. It then collects, closes or moves the clock on, and checks the look of
 * the days, the button, the countdown, the coins and the stored day. Storing has to come before
 * opening, and a clock change shows in the window only after a frame has run.
 */
#include "map/bonus/DailyBonusCanvasModel.h"

#include <gtest/gtest.h>

#include <string>

#include "core/progress/ProgressManager.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "map/bonus/DailyBonus.h"
#include "map/bonus/DailyBonusCanvasView.h"
#include "tests/support/MapFixture.h"

namespace {

using engine::DateTime;
using State = DailyBonusCanvasView::State;

// Each check reads the window that was opened last, so the helpers below need Open() to have run
// first.
class DailyBonusCanvasTest : public map_testing::MapTest {
 protected:
  DailyBonusCanvasTest() { clock().Set(DateTime::FromParts(2026, 12, 17, 19, 5, 9)); }

  /// Streak day `day`, the last collection `hoursAgo` hours ago.
  void Stored(int day, double hoursAgo) {
    // The age is counted back from the fake clock, so 30 hours means a bonus is due and 18 means
    // one is still to come.
    DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-hoursAgo * 3600));
    // This is the day to collect next, not the number already collected: with 3 stored, days 1 and
    // 2 show as collected.
    store().SetInt("daysRunning", day);
  }
  /// The window from its template, enabled (which fills it).
  DailyBonusCanvasModel& Open() {
    window_ = engine::Ref<engine::SceneObject>(world().Instantiate("CanvasDailyBonus"));
    EXPECT_TRUE(window_);
    return *window_->GetComponent<DailyBonusCanvasModel>();
  }
  DailyBonusCanvasView& view() { return *window_->GetComponent<DailyBonusCanvasModel>()->view; }
  /// The state a day shows, read from its backgrounds and tick.
  std::string Look(int day) {
    DailyBonusCanvasView::DayCell& cell = view().getDay(day);
    const bool locked = cell.currencyBgImageLocked->object().activeSelf();
    const bool active = cell.currencyBgImageActive->object().activeSelf();
    const bool collected = cell.currencyBgImageCollected->object().activeSelf();
    const bool tick = cell.collectedCheckbox->activeSelf();
    // Exactly one background may be on, and the tick must go with the collected one; any other mix
    // gives a word that no expected string contains, so the comparison fails.
    if (locked + active + collected != 1 || tick != collected) return "mixed";
    return locked ? "locked" : active ? "active" : "collected";
  }
  std::string Looks() {
    std::string all;
    for (int day = 1; day <= 5; ++day) all += (day > 1 ? " " : "") + Look(day);
    return all;
  }
  bool CollectLive() { return view().buttonCollect->GetComponent<engine::Button>()->interactable; }
  bool TimerShown() { return view().collectButtonTimer->object().activeSelf(); }
  std::string Timer() { return view().collectButtonTimer->text; }

 private:
  // A second Open() in the same test replaces this reference, and view() then reads the new
  // window.
  engine::Ref<engine::SceneObject> window_;
};

TEST_F(DailyBonusCanvasTest, TheDaysShowTheStreakAndCollectIsLiveOnlyWhileABonusIsDue) {
  Stored(3, 30);
  Open();
  EXPECT_EQ(Looks(), "collected collected active locked locked");
  EXPECT_TRUE(CollectLive());
  EXPECT_FALSE(TimerShown());
  EXPECT_TRUE(view().collectButtonCollectText->activeSelf());

  // 5 h 7 min 9 s before the next bonus
  Stored(3, 24 - (5 + 7 / 60.0 + 9 / 3600.0));
  Open();
  // Day 3 is next in the streak but not yet due, so it looks locked like the days after it.
  EXPECT_EQ(Looks(), "collected collected locked locked locked");
  EXPECT_FALSE(CollectLive());
  EXPECT_TRUE(TimerShown());
  EXPECT_FALSE(view().collectButtonCollectText->activeSelf());
  EXPECT_EQ(Timer(), "05:07:09");
  RunFrames(1);
  EXPECT_EQ(Timer(), "05:07:09") << "the same second";
  clock().Advance(2);
  RunFrames(1);
  EXPECT_EQ(Timer(), "05:07:07");
}

TEST_F(DailyBonusCanvasTest, CollectingPaysTheDayOnceAndCountsDownToTheNext) {
  Stored(2, 25);
  const int coins = ProgressManager::game().currency;
  DailyBonusCanvasModel& window = Open();
  RunFrames(2);
  EXPECT_EQ(view().getDay(2).currencyAmountText->text, "+150");
  EXPECT_EQ(view().getDay(4).chekboxText->text, "DAY 4");

  window.Collect();
  EXPECT_EQ(ProgressManager::game().currency, coins + 150);
  EXPECT_TRUE(log().Contains("Added 150 coins to shop. Daily Bonus 2"));
  EXPECT_TRUE(Playing("shop_purchase"));
  EXPECT_EQ(store().GetInt("daysRunning"), 3);
  EXPECT_EQ(ProgressManager::notifications().GetNotificationId("dailyBonusNotification"), 1);
  // The stored day is now 3, so days 1 and 2 are ticked, and day 3 stays locked until its 24 hours
  // have passed.
  EXPECT_EQ(Looks(), "collected collected locked locked locked") << "the window stays open, counting down";
  EXPECT_EQ(Timer(), "00:00:00") << "a whole day left: the days are not shown";
  clock().Advance(1);
  RunFrames(1);
  EXPECT_EQ(Timer(), "23:59:59");

  // Nothing is due any more: neither a second tap nor a call pays the day again.
  EXPECT_FALSE(CollectLive());
  // A direct call does not pass through the button, so Collect() itself has to refuse when nothing
  // is due.
  window.Collect();
  view().buttonCollect->GetComponent<engine::Button>()->Click();
  EXPECT_EQ(ProgressManager::game().currency, coins + 150);
  EXPECT_EQ(store().GetInt("daysRunning"), 3);
  EXPECT_EQ(log().Count("Added "), 1u);
}

// The coins and the day collected reach the file in one commit, as soon as they are collected.
TEST_F(DailyBonusCanvasTest, ACollectionIsOnDiskAtOnceCoinsAndDayTogether) {
  OpenSaves(dataDir());
  Stored(2, 25);
  const int coins = ProgressManager::game().currency;
  DailyBonusCanvasModel& window = Open();
  RunFrames(2);
  window.Collect();
  // A second store opened on the same file reads what has been written there, not what the game's
  // own store holds in memory; no frame or explicit save comes between.
  auto file = engine::SettingsStore::Open(dataDir() / "settings.db");
  EXPECT_EQ(file->GetInt("daysRunning"), 3);
  EXPECT_NE(file->GetString(kGameKey).find("<currency>" + std::to_string(coins + 150) + "</currency>"), std::string::npos);
}

TEST_F(DailyBonusCanvasTest, AfterDayFiveTheStreakStartsOverWithEveryDayLocked) {
  Stored(5, 26);
  Open().Collect();
  // Day 5 wraps to 1 instead of going on to 6, and as day 1 is not due for another 24 hours, no
  // day is ticked or active.
  EXPECT_EQ(store().GetInt("daysRunning"), 1);
  EXPECT_TRUE(log().Contains("Added 600 coins to shop. Daily Bonus 5"));
  EXPECT_EQ(Looks(), "locked locked locked locked locked");
  EXPECT_TRUE(TimerShown());
  clock().Advance(61);
  RunFrames(1);
  // 86400 seconds less 61 leaves 86339, which is 23:58:59.
  EXPECT_EQ(Timer(), "23:58:59");
}

TEST_F(DailyBonusCanvasTest, TheButtonTurnsOnWhenTheCountdownEndsWhileTheWindowIsOpen) {
  Stored(4, 24 - 3 / 3600.0);
  Open();
  RunFrames(1);
  EXPECT_EQ(Timer(), "00:00:03");
  EXPECT_FALSE(CollectLive());
  // This brings the age to the full 24 hours, the moment at which the bonus falls due.
  clock().Advance(3);
  RunFrames(1);
  EXPECT_TRUE(CollectLive());
  EXPECT_FALSE(TimerShown());
}

TEST_F(DailyBonusCanvasTest, TheCountdownShowsTheHoursWithinADay) {
  // The fraction of a second is dropped, not rounded: 18429.8 seconds reads as 18429.
  EXPECT_EQ(DailyBonusCanvasModel::Countdown(5 * 3600 + 7 * 60 + 9.8), "05:07:09");
  // 93601 seconds less one day of 86400 leaves 7201, two hours and one second.
  EXPECT_EQ(DailyBonusCanvasModel::Countdown(26 * 3600 + 1), "02:00:01") << "a clock set back drops the days";
  // Days just outside 1 to 5 are worth nothing.
  EXPECT_EQ(DailyBonusCanvasModel::DayAmount(0), 0);
  EXPECT_EQ(DailyBonusCanvasModel::DayAmount(6), 0);
}

TEST_F(DailyBonusCanvasTest, CloseDeactivatesTheWindowOnceItsSlideHasEnded) {
  Stored(1, 30);
  DailyBonusCanvasModel& window = Open();
  RunSeconds(1);
  window.Close();
  // Close() only starts the slide, so the canvas is still active right after the call.
  EXPECT_TRUE(window.canvas->activeSelf());
  RunSeconds(1);
  EXPECT_FALSE(window.canvas->activeSelf());
  // The bonus was due at 30 hours, so this shows that closing does not collect it.
  EXPECT_EQ(log().Count("Added "), 0u);
}

TEST_F(DailyBonusCanvasTest, OpenedFromTheMapsTopBarTheDaysReadTheirNumbers) {
  Stored(2, 30);
  LoadScene("Levels");
  RunFrames(3);
  engine::SceneObject* button = nullptr;
  for (engine::Button* b : world().FindObjectsOfType<engine::Button>())
    if (b->object().name() == "DailyBonus") button = &b->object();
  ASSERT_NE(button, nullptr) << "the top bar's DAILY BONUS";
  button->GetComponent<engine::Button>()->Click();
  RunFrames(3);
  // The map's button made this window, not Open(), so window_ is unset and the test reads the
  // model's own view instead of view().
  auto* model = world().FindObjectOfType<DailyBonusCanvasModel>();
  ASSERT_NE(model, nullptr) << "the window opened";
  for (int day = 1; day <= 5; ++day)
    EXPECT_EQ(model->view->getDay(day).chekboxText->text, "DAY " + std::to_string(day));
  EXPECT_FALSE(log().Contains("A routine could not start"));
}

}  // namespace
