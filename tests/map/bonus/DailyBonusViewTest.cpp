/*
 * Loads the bonus panel into a test scene and checks its day sprites, collect button and payment
 * against a stored collection time and streak day. The panel takes both from DailyBonus, so they
 * are stored before the scene loads. Collecting pays coins for the current day, moves the streak
 * on and locks the button, which then counts down until the bonus opens again.
 */
#include "map/bonus/DailyBonusView.h"

#include <gtest/gtest.h>

#include "core/progress/ProgressManager.h"
#include "engine/ui/legacy/Widget.h"
#include "map/bonus/DailyBonus.h"
#include "tests/support/MapFixture.h"

namespace {

using engine::DateTime;

// The panel from a fixture scene: nothing in the game's own scenes holds it.
class DailyBonusViewTest : public map_testing::MapTest {
 protected:
  DailyBonusViewTest() { clock().Set(DateTime::FromParts(2026, 12, 17, 19, 5, 9)); }

  // The time and day are stored first so that the panel finds them as it starts. A day of 0 writes
  // no "daysRunning" at all, which is how a save without a streak is made.
  DailyBonusView& Load(int day, double hoursAgo) {
    DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-hoursAgo * 3600));
    if (day > 0) store().SetInt("daysRunning", day);
    LoadScene("DailyBonusPanel");
    return *world().FindObjectOfType<DailyBonusView>();
  }
  engine::legacy::Sprite& Sprite(int day, const char* name) {
    return *At<engine::legacy::Sprite>("UIRoot/Panel/Day" + std::to_string(day) + "/" + name);
  }
  /// "bg sprite, tick alpha, tick drawn" of a day.
  std::string Look(int day) {
    // Alpha and enabled are reported apart, because a tick can be opaque and still not drawn:
    // "db_green 1" is such a day, "db_yellow 1 drawn" a collected one.
    engine::legacy::Sprite& tick = Sprite(day, "checkPoint");
    return Sprite(day, "bg").spriteName + " " + (tick.alpha() > 0 ? "1" : "0") + (tick.enabled() ? " drawn" : "");
  }
  engine::legacy::Label& CollectLabel() { return *At<engine::legacy::Label>("UIRoot/Panel/Collect/Label"); }
  bool CollectLive() { return At<engine::legacy::Collider>("UIRoot/Panel/Collect")->enabled(); }

  testing_support::ContentSwap content_{testing_support::FixturesDir() / "dailybonus"};
};

TEST_F(DailyBonusViewTest, OnDayOneTheCurrentDayIsGreenOnceTheSceneHasRunASecondAndAHalf) {
  // 30 hours is past the 24 that open the bonus and short of the 48 that would reset the streak.
  Load(1, 30);
  EXPECT_EQ(At<engine::legacy::Label>("UIRoot/Panel/Day4/label")->text, "+500");
  EXPECT_EQ(Look(1), "db_violet 1 drawn") << "as the scene left it";
  EXPECT_FALSE(At("UIRoot/Black")->activeSelf());
  // Just over the second and a half after which the panel replaces the look it was loaded with.
  RunSeconds(1.6f);
  EXPECT_EQ(Look(1), "db_green 1");
  for (int day = 2; day <= 5; ++day) EXPECT_EQ(Look(day), "db_violet 0") << day;
  EXPECT_TRUE(At("UIRoot/Black")->activeSelf());
  EXPECT_EQ(At<engine::legacy::Label>("UIRoot/Panel/Day3/checkLabel")->text, "DAY 3");
  EXPECT_EQ(At<engine::legacy::Label>("UIRoot/Panel/Title")->text, "BONUS OF DAY 6 OF 5");
}

TEST_F(DailyBonusViewTest, CollectingDayThreePaysTwoHundredAndCountsDownUntilCollectComesBack) {
  DailyBonusView& panel = Load(3, 30);
  const int coins = ProgressManager::game().currency;
  DailyBonusView::Show();
  panel.CollectDB();
  EXPECT_EQ(ProgressManager::game().currency, coins + 200);
  EXPECT_TRUE(log().Contains("Added 200 coins to shop. Daily Bonus 3"));
  EXPECT_EQ(store().GetInt("daysRunning"), 4);
  for (int day = 1; day <= 3; ++day) EXPECT_EQ(Look(day), "db_yellow 1 drawn") << day;
  for (int day = 4; day <= 5; ++day) EXPECT_EQ(Sprite(day, "bg").spriteName, "db_violet") << day;
  EXPECT_EQ(Sprite(4, "checkPoint").spriteName, "db_checkpoint_violet");
  EXPECT_FALSE(CollectLive());

  // One of the 24 hours is gone, which leaves 23:00:00. The 1.1 seconds of frames give the panel
  // time to refresh its label.
  clock().Advance(3600);
  RunSeconds(1.1f);
  EXPECT_EQ(CollectLabel().text, "23:00:00");

  // With the hour above this makes a full 24, so the bonus is open again and the streak's new day,
  // 4, turns green.
  clock().Advance(23 * 3600);
  RunSeconds(1.1f);
  EXPECT_EQ(CollectLabel().text, "COLLECT");
  EXPECT_TRUE(CollectLive());
  EXPECT_EQ(Look(4), "db_green 1") << "the next day is on offer";
}

TEST_F(DailyBonusViewTest, AStreakDayOutsideOneToFivePaysNothingAndMarksNoDay) {
  DailyBonusView& panel = Load(0, 30);  // a save without "daysRunning"
  const int coins = ProgressManager::game().currency;
  panel.ShowViewImmediately();
  EXPECT_EQ(panel.daysRunning, 0);
  // Day 0 has no reward, so 0 coins are added, yet the collection still counts: DailyBonus takes
  // the absent streak as day 1 and stores 2.
  panel.CollectDB();
  EXPECT_EQ(ProgressManager::game().currency, coins);
  EXPECT_TRUE(log().Contains("Added 0 coins to shop. Daily Bonus 0"));
  EXPECT_EQ(store().GetInt("daysRunning"), 2) << "the streak rules still advance";
  // Day 1 now lies behind the streak; no other day was marked.
  for (int day = 2; day <= 5; ++day) EXPECT_EQ(Look(day), "db_violet 0") << day;
}

}  // namespace
