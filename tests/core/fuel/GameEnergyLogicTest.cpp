/*
 * Checks how fuel is saved, refilled, charged and announced, with time under the test's control. A
 * test writes a fuel amount and the time at which the refill clock started into the progress,
 * obtains the logic through instance() and runs frames, since the refill and the timer text are
 * worked out in a frame. Results are read both from the logic and from the progress, which have to
 * agree. The logic outlives a scene, so a test that needs a new one resets the world and reloads
 * the progress.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "core/fuel/GameEnergyLogic.h"
#include "core/settings/PriceConfig.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Clock.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/Localization.h"
#include "engine/device/Notifications.h"
#include "tests/support/ProgressFixture.h"
#include "tests/support/device/FakeLocalization.h"

namespace {

using engine::DateTime;
// The day stands before the month. Clock times are compared as text in this form, so they agree to
// the second and no finer.
constexpr const char* kStampFormat = "yyyy.dd.MM HH:mm:ss";
// The English text is itself the key into the translation table.
constexpr const char* kNotificationKey = "Your gas has refilled in Gravelrush. Let's go race!";

/// The fuel logic over a fresh progress, a fake clock, in-memory notifications and a German
/// notification text. The barrel holds 50, a race costs 5 and a unit takes 3 minutes.
class FuelTest : public testing_support::ProgressTest {
 protected:
  // Install returns the object it replaces, which is kept so that the destructor can put it back.
  FuelTest()
      : previousNotifications_(engine::Notifications::Install(std::make_shared<engine::DesktopNotifications>())),
        previousLocalization_(engine::Localization::Install(std::make_shared<testing_support::FakeLocalization>(
            std::vector<engine::Localization::Language>{{"de-DE", "German"}},
            std::map<std::string, engine::Localization::Table>{{"de-DE", {{kNotificationKey, "Tank voll!"}}}}))) {
    engine::Localization::Current().SwitchLanguage("de-DE");
    PriceConfig::Energy& energy = PriceConfig::instance().energy;
    // The configuration is shared between tests. Clearing it first drops a restore time that
    // another test has set, and leaves the packs not named below at 0.
    energy = {};
    energy.maxValue = 50;
    energy.eachStart = 5;
    energy.restoreTime = 3;
    energy.fuelPack1 = 10;
    energy.fuelPack4Price = 1200;
  }
  ~FuelTest() override {
    engine::Notifications::Install(previousNotifications_);
    engine::Localization::Install(previousLocalization_);
  }

  /// A saved fuel and refill clock that started `secondsAgo` before now.
  void Save(int energy, double secondsAgo) {
    ProgressManager::game().energy = energy;
    // A negative secondsAgo puts the stamp into the future, as if the clock had been set back
    // since.
    ProgressManager::game().lastAddedDate = clock().NowLocal().AddSeconds(-secondsAgo).Format(kStampFormat);
    ProgressManager::SaveAll();
  }
  std::string SavedClock() { return ProgressManager::game().lastAddedDate; }
  std::string Now() { return clock().NowLocal().Format(kStampFormat); }
  std::vector<engine::LocalNotification> Pending() { return engine::Notifications::Current().Pending(); }
  int SavedNotificationId() { return ProgressManager::notifications().GetNotificationId("BarrelNotification"); }
  /// Leaves the game and comes back `seconds` later: a new world and the progress read from the store.
  void Restart(double seconds) {
    // The save comes first, because Reload takes the progress from the store. The clock moves
    // last, so the next logic meets the whole gap at once.
    ProgressManager::SaveAll();
    ResetWorld();
    Reload();
    clock().Advance(seconds);
  }

 private:
  std::shared_ptr<engine::Notifications> previousNotifications_;
  std::shared_ptr<engine::Localization> previousLocalization_;
};

TEST_F(FuelTest, ANewPlayerStartsWithAFullBarrelAndTheConfiguration) {
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  EXPECT_EQ(fuel.object().name(), "_gameEnergy");
  EXPECT_TRUE(GameEnergyLogic::Init());
  EXPECT_EQ(&GameEnergyLogic::instance(), &fuel);
  EXPECT_EQ(fuel.GetMaximum(), 50);
  EXPECT_EQ(fuel.GetEachStart(), 5);
  // The configuration holds minutes and the logic answers in seconds: 3 * 60 = 180.
  EXPECT_EQ(fuel.GetRestoreTime(), 180);
  // The amount set for pack 1 and the price set for pack 4 land in the first and the last place;
  // the others show the cleared configuration.
  EXPECT_EQ(fuel.Values(), (std::vector<int>{10, 0, 0, 0}));
  EXPECT_EQ(fuel.Prices(), (std::vector<int>{0, 0, 0, 1200}));
  RunFrames(1);
  EXPECT_EQ(fuel.Energy(), 50);
  EXPECT_EQ(ProgressManager::game().energy, 50);

  ASSERT_TRUE(world().LoadSceneNow("Empty"));
  EXPECT_EQ(&GameEnergyLogic::instance(), &fuel) << "kept across scenes";
}

TEST_F(FuelTest, WholePeriodsRefillUpToTheMaximumAndTheUnfinishedOneIsDropped) {
  struct Case {
    int energy;
    double secondsAgo;
    int expected;
    bool clockRestarts;
  };
  // The units gained are the whole periods of 180 s: 400 s give 2, so 20 becomes 22, and 48 + 3 =
  // 51 is held at 50. A period has to be exceeded to count, as the cases of 180 and 181 s show.
  const Case cases[] = {
      {20, 400, 22, true},     // 2 periods and 40 s: the 40 s are lost
      {48, 600, 50, true},     // 3 periods, but only 2 are missing
      {20, 180, 20, false},    // exactly one period: not yet
      {20, 181, 21, true},     // one second more
      {20, -300, 20, false},   // the clock was set back
  };
  for (const Case& c : cases) {
    Save(c.energy, c.secondsAgo);
    const std::string before = SavedClock();
    GameEnergyLogic& fuel = GameEnergyLogic::instance();
    RunFrames(1);
    EXPECT_EQ(fuel.Energy(), c.expected) << c.energy << " after " << c.secondsAgo << " s";
    EXPECT_EQ(ProgressManager::game().energy, c.expected);
    // Only a refill renews the stamp. With none due it has to stay, or the time already waited
    // would be lost.
    EXPECT_EQ(SavedClock(), c.clockRestarts ? Now() : before) << c.energy << " after " << c.secondsAgo << " s";
    ResetWorld();
    Reload();
  }
}

TEST_F(FuelTest, FuelRefillsAcrossARestartFromTheSavedClock) {
  Save(50, 0);
  ASSERT_TRUE(GameEnergyLogic::instance().GetFuelForRace());
  ASSERT_TRUE(GameEnergyLogic::instance().GetFuelForRace());
  GameEnergyLogic::RaceStarted();  // the races were run: nothing goes back at the restart
  EXPECT_EQ(ProgressManager::game().energy, 40);
  EXPECT_EQ(SavedClock(), Now()) << "the first race out of a full barrel starts the clock";

  // 605 s hold 3 periods, so 40 becomes 43; the other 65 s are dropped with the new stamp.
  Restart(10 * 60 + 5);
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  RunFrames(1);
  EXPECT_EQ(fuel.Energy(), 43) << "3 whole periods while the game was closed";
  EXPECT_EQ(SavedClock(), Now());

  // One second short of a period: no unit comes, and the timer shows the second that is left.
  Restart(179);
  GameEnergyLogic& later = GameEnergyLogic::instance();
  RunFrames(1);
  EXPECT_EQ(later.Energy(), 43);
  EXPECT_EQ(later.FuelTimer, "00:01");
}

TEST_F(FuelTest, ARaceCostsItsFeeTakenFromTheOverflowFirst) {
  Save(45, 0);
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  // 45 + 30 = 75 is held as 50 in volume and 25 in overVolume.
  EXPECT_EQ(fuel.AddFuel(30), 75) << "fuel packs may go above the maximum";
  EXPECT_EQ(ProgressManager::game().energy, 75);
  RunFrames(3);
  EXPECT_EQ(fuel.Energy(), 75) << "nothing refills above the maximum";

  // These 1000 s earn nothing above the maximum. They age the stamp, so that its renewal by the
  // race can be seen.
  clock().Advance(1000);
  EXPECT_TRUE(fuel.isEnoughForRace());
  ASSERT_TRUE(fuel.GetFuelForRace());
  EXPECT_EQ(fuel.Energy(), 70);
  EXPECT_EQ(fuel.barrel.overVolume, 20);
  EXPECT_EQ(fuel.barrel.volume, 50);
  EXPECT_EQ(SavedClock(), Now()) << "a full barrel restarts the clock before a race";

  fuel.SetEnergy(3);
  // Leaves 3 units in all, less than the fee of 5. A refused race must not change them.
  fuel.barrel.overVolume = 0;
  EXPECT_FALSE(fuel.isEnoughForRace());
  EXPECT_FALSE(fuel.GetFuelForRace());
  EXPECT_EQ(fuel.Energy(), 3);

  // Both switches let a race start at a level too low to pay for it. The first is turned off
  // before the second is set, so each is tried alone.
  fuel.isDebug = true;
  EXPECT_TRUE(fuel.GetFuelForRace());
  EXPECT_EQ(fuel.Energy(), 3);
  fuel.isDebug = false;
  ProgressManager::game().isInfinite = true;
  EXPECT_TRUE(fuel.GetFuelForRace()) << "unlimited fuel charges nothing";
  EXPECT_EQ(fuel.Energy(), 3);
}

// Fuel won or bought stops at the most the tank holds to the unit instead of reading as
// something else (or, cast back to a whole number, as nothing the game can use).
TEST_F(FuelTest, FuelAddedStopsAtTheMostTheTankHolds) {
  Save(45, 0);
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  // 45 + (kMostFuel - 46) ends one below the limit, so sums up to there come out exactly. Adding
  // INT_MAX to that goes beyond what an int holds, and still has to end at the limit.
  EXPECT_EQ(fuel.AddFuel(GameEnergyLogic::kMostFuel - 46), GameEnergyLogic::kMostFuel - 1);
  EXPECT_EQ(fuel.AddFuel(INT_MAX), GameEnergyLogic::kMostFuel);
  EXPECT_EQ(fuel.AddFuel(1), GameEnergyLogic::kMostFuel);
  EXPECT_EQ(ProgressManager::game().energy, GameEnergyLogic::kMostFuel);
  ASSERT_TRUE(fuel.GetFuelForRace());
  EXPECT_EQ(fuel.Energy(), GameEnergyLogic::kMostFuel - 5);
}

TEST_F(FuelTest, TheTimerShowsMinutesAndSecondsToTheNextUnit) {
  struct Case {
    int restoreMinutes;
    double secondsAgo;
    const char* expected;
  };
  // The timer is the period less the time elapsed: 180 - 66 = 114 s reads 01:54, and a stamp 30 s
  // ahead gives 210 s, or 03:30. Hours are not shown, so 70 minutes read 10:00.
  for (Case c : {Case{3, 66, "01:54"}, Case{3, 0, "03:00"}, Case{3, -30, "03:30"}, Case{70, 0, "10:00"}}) {
    PriceConfig::instance().energy.restoreTime = c.restoreMinutes;
    Save(10, c.secondsAgo);
    GameEnergyLogic& fuel = GameEnergyLogic::instance();
    RunFrames(1);
    EXPECT_EQ(fuel.FuelTimer, c.expected) << c.restoreMinutes << " min, " << c.secondsAgo << " s";
    // The elapsed time keeps its sign, so a stamp in the future gives a negative number.
    EXPECT_DOUBLE_EQ(fuel.GetTotalTime(), c.secondsAgo);
    ResetWorld();
    Reload();
  }

  // The frame that refills shows 00:00; the next starts the new period.
  PriceConfig::instance().energy.restoreTime = 3;
  Save(10, 200);
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  RunFrames(1);
  EXPECT_EQ(fuel.FuelTimer, "00:00");
  RunFrames(1);
  EXPECT_EQ(fuel.FuelTimer, "03:00");
}

TEST_F(FuelTest, TheFullTankNotificationIsScheduledAfterARaceAndCancelledWhenTheTankFills) {
  Save(50, 0);
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  ASSERT_TRUE(fuel.GetFuelForRace());
  EXPECT_TRUE(Pending().empty()) << "scheduled a frame later";
  RunFrames(1);
  ASSERT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Pending()[0].id, 2);
  EXPECT_EQ(Pending()[0].title, "Gravelrush");
  EXPECT_EQ(Pending()[0].text, "Tank voll!");
  // One race leaves 45 of 50, so 5 units of 180 s are missing and the tank is full in 900 s.
  EXPECT_EQ(Pending()[0].due, clock().NowUtc().AddSeconds(5 * 180));
  EXPECT_EQ(SavedNotificationId(), 2);

  // A second race moves it; the saved list keeps one entry.
  clock().Advance(60);
  ASSERT_TRUE(fuel.GetFuelForRace());
  RunFrames(1);
  ASSERT_EQ(Pending().size(), 1u);
  // 10 units are missing now, but the clock has been running for 60 s since the first race: 1800 -
  // 60 = 1740 s.
  EXPECT_EQ(Pending()[0].due, clock().NowUtc().AddSeconds(10 * 180 - 60));
  EXPECT_EQ(ProgressManager::notifications().notifications.size(), 2u) << "the empty entry and ours";

  // The tank fills by several units at once: the notification goes.
  clock().Advance(10 * 180);
  // 1860 s after the first race, 10 whole periods have passed, just the number of missing units.
  RunFrames(2);
  EXPECT_EQ(fuel.Energy(), 50);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(SavedNotificationId(), -1);
}

TEST_F(FuelTest, AfterARefillTheNotificationCountsTheMissingUnitsFromTheRestartedClock) {
  Save(20, 400);
  GameEnergyLogic::instance();
  RunFrames(2);
  ASSERT_EQ(Pending().size(), 1u);
  // The 400 s bring 2 units, so 22 are in the tank and 28 are missing: 28 * 180 = 5040 s from the
  // new stamp.
  EXPECT_EQ(Pending()[0].due, clock().NowUtc().AddSeconds(28 * 180));

  // A single unit leaves the notification as it was.
  Restart(181);
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  RunFrames(2);
  EXPECT_EQ(fuel.Energy(), 23);
  ASSERT_EQ(Pending().size(), 1u);
  // The due time is the one set before the restart, 5040 - 181 = 4859 s from now. Scheduling
  // afresh for 27 missing units would give 4860 s, so the exact comparison tells the two apart.
  EXPECT_EQ(Pending()[0].due, clock().NowUtc().AddSeconds(28 * 180 - 181));
}

TEST_F(FuelTest, AFullBarrelAtCreationCancelsThePendingNotification) {
  Save(50, 0);
  // Only id 2 is noted under the barrel's name, so id 1 has to survive. No frame is run: the
  // cancelling happens as the logic is made.
  engine::Notifications::Current().Schedule(2, "Gravelrush", "old", 600, true);
  engine::Notifications::Current().Schedule(1, "Gravelrush", "daily bonus", 600, true);
  ProgressManager::notifications().Add(2, "BarrelNotification");
  GameEnergyLogic::instance();
  ASSERT_EQ(Pending().size(), 1u);
  EXPECT_EQ(Pending()[0].id, 1);
  EXPECT_EQ(SavedNotificationId(), -1);
}

TEST_F(FuelTest, TheSocialLoginAddsTenToTheMaximumReadAgainAtReset) {
  Save(50, 0);
  EXPECT_EQ(GameEnergyLogic::instance().GetMaximum(), 50);
  // The existing logic keeps the maximum it has; the login counts once Reset has led to a new one.
  ProgressManager::facebook().p_fb_id = "1234";
  EXPECT_EQ(GameEnergyLogic::instance().GetMaximum(), 50);
  GameEnergyLogic* old = &GameEnergyLogic::instance();
  GameEnergyLogic::Reset();
  EXPECT_NE(&GameEnergyLogic::instance(), old);
  EXPECT_EQ(GameEnergyLogic::instance().GetMaximum(), 60);
  // The frames let the replaced object leave the world before the count.
  RunFrames(2);
  EXPECT_EQ(world().FindObjectsOfType<GameEnergyLogic>().size(), 1u);
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), 50) << "room for 10 more";
  // 721 s hold 4 whole periods, and the 50 that used to be full now grows towards 60.
  clock().Advance(180 * 4 + 1);
  RunFrames(1);
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), 54);
}

TEST_F(FuelTest, StoredRefillTimesInTheOlderFormOrInNoFormAtAll) {
  // The older form has no year and reads in the current one.
  ProgressManager::game().energy = 20;
  ProgressManager::game().lastAddedDate = clock().NowLocal().AddSeconds(-400).Format("dd.MM HH:mm:ss");
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  RunFrames(1);
  // 400 s bring 2 units, which shows that the stamp was read; an unreadable one would have filled
  // the barrel.
  EXPECT_EQ(fuel.Energy(), 22);
  EXPECT_EQ(SavedClock(), Now()) << "written back in the current form";

  // A text of neither form falls back as a first run does, once.
  Restart(0);
  ProgressManager::game().energy = 20;
  ProgressManager::game().lastAddedDate = "31/12/2025 10:00 PM";
  GameEnergyLogic& next = GameEnergyLogic::instance();
  // Several frames with a single log line show that the fallback is not repeated in each frame.
  RunFrames(5);
  EXPECT_EQ(next.Energy(), 50);
  EXPECT_EQ(ProgressManager::game().energy, 50);
  EXPECT_EQ(log().Count("does not read; the refill clock starts now with a full barrel"), 1u);
  ASSERT_TRUE(next.GetFuelForRace());
  // Marks the fee as used, so that the next start does not give the 5 units back.
  GameEnergyLogic::RaceStarted();
  EXPECT_EQ(SavedClock(), Now());

  // A time far ahead of the clock (years, as a damaged save may hold) counts as now, so the
  // barrel refills again from here instead of never.
  Restart(0);
  ProgressManager::game().energy = 20;
  // A stamp 300 s ahead is left alone in the refill cases above; this one is beyond the day named
  // in the warning, so it is replaced. The fuel stays at 20 until a period has passed.
  ProgressManager::game().lastAddedDate = clock().NowLocal().AddDays(3000).Format(kStampFormat);
  GameEnergyLogic& ahead = GameEnergyLogic::instance();
  RunFrames(1);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "more than a day ahead of the clock; the refill clock starts now"));
  EXPECT_EQ(SavedClock(), Now());
  clock().Advance(3 * 60 + 1);
  RunFrames(1);
  EXPECT_EQ(ahead.Energy(), 21);
}

TEST_F(FuelTest, ARestorePeriodOfZeroRefillsAtOnce) {
  PriceConfig::instance().energy.restoreTime = 0;
  // One second cannot be divided into periods of zero length; the result has to be a barrel filled
  // to its maximum and no further.
  Save(10, 1);
  GameEnergyLogic& fuel = GameEnergyLogic::instance();
  RunFrames(1);
  EXPECT_EQ(fuel.Energy(), 50);
  EXPECT_EQ(fuel.FuelTimer, "00:00");
}

}  // namespace
