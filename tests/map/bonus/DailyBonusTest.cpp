/*
 * Drives DailyBonus under a hand-set clock and checks what it leaves in the store under
 * "lastCollected" and "daysRunning". The bonus opens once the stored time is 24 hours old, and the
 * streak starts over when that age reaches 48 hours. Reading has effects: an availability check
 * can write a start point and a streak read can delete the stored time, so the order of calls
 * inside a test matters.
 */
#include "map/bonus/DailyBonus.h"

#include <gtest/gtest.h>

#include "core/settings/PriceConfig.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/Localization.h"
#include "tests/support/ProgressFixture.h"
#include "tests/support/device/FakeLocalization.h"

namespace {

using engine::DateTime;

class DailyBonusTest : public testing_support::ProgressTest {
 protected:
  DailyBonusTest() {
    // Install hands back the service that was active before, and the destructor puts it back so
    // that later tests do not get this one.
    previousNotifications_ = engine::Notifications::Install(notifications_);
    clock().Set(DateTime::FromParts(2026, 12, 17, 19, 5, 9));
  }
  ~DailyBonusTest() override {
    engine::Notifications::Install(previousNotifications_);
  }

  void SetDelay(int minutes) { PriceConfig::instance().dailyBonus.firstRewardDelay = minutes; }
  void StoreLastCollected(DateTime when) { store().SetString("lastCollected", when.Format("yyyy.MM.dd hh:mm:ss tt")); }
  std::string LastCollectedText() { return store().GetString("lastCollected"); }

  std::shared_ptr<engine::DesktopNotifications> notifications_ = std::make_shared<engine::DesktopNotifications>();
  std::shared_ptr<engine::Notifications> previousNotifications_;
};

TEST_F(DailyBonusTest, TheFirstReadMakesAStartPointThatOpensAfterTheFirstRewardDelay) {
  SetDelay(30);
  EXPECT_FALSE(DailyBonus::isAvailable());
  // now - 1 day + 30 minutes = 16 Dec 19:35:09
  EXPECT_EQ(LastCollectedText(), "2026.12.16 07:35:09 PM");
  EXPECT_EQ(store().GetInt("daysRunning"), 1);

  // 29:59 plus one second is exactly the delay; the start point is then 24 hours old to the
  // second, and the limit itself counts as open.
  clock().Advance(29 * 60 + 59);
  EXPECT_FALSE(DailyBonus::isAvailable());
  clock().Advance(1);
  EXPECT_TRUE(DailyBonus::isAvailable());
  EXPECT_EQ(LastCollectedText(), "2026.12.16 07:35:09 PM") << "a stored start point stays";
}

TEST_F(DailyBonusTest, WithNoDelayTheFirstBonusIsThereAtOnce) {
  SetDelay(0);
  EXPECT_TRUE(DailyBonus::isAvailable());
  EXPECT_EQ(DailyBonus::daysRunning(), 1);
}

TEST_F(DailyBonusTest, TheTimeIsWrittenOnATwelveHourClockWhateverTheHour) {
  struct Case {
    DateTime when;
    const char* text;
  };
  // Noon and midnight are the two hours written as 12, so only the PM or AM mark tells them apart.
  // The January row checks the leading zeros.
  const Case cases[] = {
      {DateTime::FromParts(2026, 12, 17, 19, 5, 9), "2026.12.17 07:05:09 PM"},
      {DateTime::FromParts(2026, 12, 17, 12, 0, 1), "2026.12.17 12:00:01 PM"},
      {DateTime::FromParts(2026, 12, 17, 0, 30, 0), "2026.12.17 12:30:00 AM"},
      {DateTime::FromParts(2026, 1, 2, 9, 4, 0), "2026.01.02 09:04:00 AM"},
  };
  for (const Case& c : cases) {
    DailyBonus::SetLastCollectedDB(c.when);
    EXPECT_EQ(LastCollectedText(), c.text);
    EXPECT_EQ(DailyBonus::lastCollectedDB(), c.when) << c.text;
  }
}

TEST_F(DailyBonusTest, CollectingMovesTheStreakOnAndDayFiveWrapsToOne) {
  // Three collections run 3 to 4, 4 to 5 and 5 to 1. The first stores the current time, which
  // closes the bonus again.
  store().SetInt("daysRunning", 3);
  DailyBonus::Collect("");
  EXPECT_EQ(store().GetInt("daysRunning"), 4);
  EXPECT_EQ(DailyBonus::lastCollectedDB(), clock().NowLocal());
  EXPECT_FALSE(DailyBonus::isAvailable());

  // A second collection does not ask whether one is available.
  DailyBonus::Collect("");
  EXPECT_EQ(store().GetInt("daysRunning"), 5);
  DailyBonus::Collect("");
  EXPECT_EQ(store().GetInt("daysRunning"), 1);
}

TEST_F(DailyBonusTest, AMissingStreakReadsZeroButCollectsAsDayOne) {
  // 25 hours lies between the 24 that open the bonus and the 48 that end the streak, so neither a
  // new start point nor a lapse fills in the absent number. Collect counts it as 1 and stores 2.
  StoreLastCollected(clock().NowLocal().AddSeconds(-25 * 3600));
  EXPECT_EQ(DailyBonus::daysRunning(), 0);
  DailyBonus::Collect("");
  EXPECT_EQ(store().GetInt("daysRunning"), 2);
}

TEST_F(DailyBonusTest, TheStreakLapsesAtFortyEightHoursAndTheDelayComesBack) {
  SetDelay(10);
  store().SetInt("daysRunning", 4);
  // One minute short of 48 hours; the 60 seconds added below reach the limit exactly, which
  // already counts as lapsed.
  StoreLastCollected(clock().NowLocal().AddSeconds(-(47 * 3600 + 59 * 60)));
  EXPECT_EQ(DailyBonus::daysRunning(), 4);
  EXPECT_TRUE(DailyBonus::isAvailable());

  clock().Advance(60);
  // Asked before the streak, because daysRunning() removes the stored time and a later
  // isAvailable() would answer for a new start point.
  EXPECT_TRUE(DailyBonus::isAvailable()) << "only the streak read resets";
  EXPECT_EQ(DailyBonus::daysRunning(), 1);
  EXPECT_FALSE(store().HasKey("lastCollected"));

  // The next read builds a new start point from now.
  EXPECT_FALSE(DailyBonus::isAvailable());
  clock().Advance(10 * 60);
  EXPECT_TRUE(DailyBonus::isAvailable());
  EXPECT_EQ(DailyBonus::daysRunning(), 1);
}

TEST_F(DailyBonusTest, AClockSetBackIsNotAvailableAndResetsNothing) {
  store().SetInt("daysRunning", 3);
  // A time two days ahead gives a negative age, which neither opens the bonus nor reaches the
  // lapse.
  StoreLastCollected(clock().NowLocal().AddDays(2));
  EXPECT_FALSE(DailyBonus::isAvailable());
  EXPECT_EQ(DailyBonus::daysRunning(), 3);
}

TEST_F(DailyBonusTest, ADamagedTimeStartsTheBonusOver) {
  SetDelay(0);
  store().SetInt("daysRunning", 3);
  // This text does not fit the stored pattern and is handled like an absent time: the start point
  // becomes now minus one day, and the streak of 3 gives way to 1.
  store().SetString("lastCollected", "17/12/2026 19:05");
  EXPECT_TRUE(DailyBonus::isAvailable());
  EXPECT_EQ(LastCollectedText(), "2026.12.16 07:05:09 PM");
  EXPECT_EQ(store().GetInt("daysRunning"), 1);
}

TEST_F(DailyBonusTest, CollectingRaisesTheEventThatAlwaysHasAHandler) {
  EXPECT_FALSE(DailyBonus::OnCollected().empty());
  int raised = 0;
  // The handler refers to a local, so it is removed again before the test returns.
  auto id = DailyBonus::OnCollected().Add([&] { ++raised; });
  DailyBonus::Collect("");
  DailyBonus::OnCollected().Remove(id);
  EXPECT_EQ(raised, 1);
}

TEST_F(DailyBonusTest, EachReminderIsScheduledInADayAndRecordedUnderItsName) {
  auto localization = std::make_shared<testing_support::FakeLocalization>(
      std::vector<engine::Localization::Language>{{"de-DE", "German"}},
      std::map<std::string, engine::Localization::Table>{
          {"de-DE", {{"Your daily bonus is ready. Get it!", "Dein Bonus wartet!"}}}});
  auto previous = engine::Localization::Install(localization);
  localization->SwitchLanguage("de-DE");

  // Called twice on purpose: the pending list is keyed by id and keeps one entry, while the saved
  // record gains one for each call.
  DailyBonus::AddNotifications("");
  DailyBonus::AddNotifications("");
  // Put back before the checks, since a failing ASSERT_EQ leaves the test at once and would skip
  // it.
  engine::Localization::Install(previous);

  auto pending = notifications_->Pending();
  ASSERT_EQ(pending.size(), 1u) << "the same id replaces the earlier one";
  EXPECT_EQ(pending[0].id, 1);
  EXPECT_EQ(pending[0].title, "Gravelrush");
  EXPECT_EQ(pending[0].text, "Dein Bonus wartet!");
  EXPECT_EQ(pending[0].due, engine::Clock::UtcNow().AddSeconds(86400));
  EXPECT_TRUE(pending[0].sound);

  // Both entries are kept, and the record was written to the store.
  Reload();
  int named = 0;
  for (const auto& n : ProgressManager::notifications().notifications) named += n.name == "dailyBonusNotification";
  EXPECT_EQ(named, 2);
  EXPECT_EQ(ProgressManager::notifications().GetNotificationId("dailyBonusNotification"), 1);

  DailyBonus::ResetAllNofifications();
  EXPECT_TRUE(notifications_->Pending().empty());
  Reload();
  named = 0;
  for (const auto& n : ProgressManager::notifications().notifications) named += n.name == "dailyBonusNotification";
  EXPECT_EQ(named, 1) << "the reset removes the first entry only";
}

}  // namespace
