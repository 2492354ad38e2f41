/*
 * Checks which events the logger passes to the native activity, and that each milestone goes out
 * once. Install-day events are decided when the logger's object starts, from a stored install date
 * and one stored flag per milestone; played games are counted in the store. A later start of the
 * game is played by moving the clock, resetting the world and calling Start again while the store
 * stays as it is.
 */
#include <gtest/gtest.h>

#include "engine/core/Text.h"
#include "engine/store/SettingsStore.h"
#include "services/ads/AdsController.h"
#include "services/analytics/LogEventController.h"
#include "tests/support/GameStatics.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/device/FakeNativeActivity.h"

using KTR::LogEventController;

namespace {

class LogEventControllerTest : public testing_support::EngineTest {
 protected:
  // The store, the activity and the game's statics are global, so they are put into a known state
  // before each test and again after it. The activity that was installed before is kept and put
  // back.
  LogEventControllerTest() {
    engine::SettingsStore::Install(nullptr);
    previous_ = engine::NativeActivity::Install(activity_);
    testing_support::ResetGameStatics();
  }
  ~LogEventControllerTest() override {
    testing_support::ResetGameStatics();
    engine::NativeActivity::Install(previous_);
    engine::SettingsStore::Install(nullptr);
  }

  engine::SettingsStore& store() { return engine::SettingsStore::Current(); }

  /// A start of the game: the logger's object is made and starts.
  void Start() {
    world().CreateObject("LogEventController").AddComponent<LogEventController>();
    // The logger does its start work in this frame, not when it is added.
    RunFrames(1);
  }

  // Returns the events and clears the record, so each check sees only what was sent since the
  // previous one.
  std::vector<std::string> SentEvents() {
    std::vector<std::string> keys;
    for (auto& [key, value] : activity_->Events()) {
      EXPECT_EQ(value, "");
      keys.push_back(key);
    }
    activity_->ClearCalls();
    return keys;
  }

  std::shared_ptr<testing_support::FakeNativeActivity> activity_ = std::make_shared<testing_support::FakeNativeActivity>();
  std::shared_ptr<engine::NativeActivity> previous_;
};

}  // namespace

TEST_F(LogEventControllerTest, EventsGoToTheNativeActivityOrInTheFacadesTestModeToTheLog) {
  // The facade's mode decides, whatever the build.
  LogEventController::LogEvent("Rewarded_start", "");
  EXPECT_TRUE(log().Contains("Ads: [LOG] Kesmar"));
  EXPECT_EQ(SentEvents(), (std::vector<std::string>{"Rewarded_start"}));

  KTR::AdsController::TEST = true;
  LogEventController::LogEvent("Install 7 days", "");
  EXPECT_TRUE(log().Contains("Ads: [LOG-TEST] Install 7 days"));
  EXPECT_TRUE(SentEvents().empty());

  // With no activity at all nothing is sent and nothing breaks.
  KTR::AdsController::TEST = false;
  engine::NativeActivity::Install(nullptr);
  LogEventController::LogEvent("Rate_real_rate", "");
}

TEST_F(LogEventControllerTest, InstallDayEventsAreSentOnceEachWhenDue) {
  const engine::DateTime installed = clock().NowLocal();
  Start();
  // The first start finds no date and writes the current one as a tick count in text form.
  EXPECT_EQ(store().GetString("INSTALLDATE"), engine::Text::FormatInt(installed.ticks()));
  EXPECT_TRUE(SentEvents().empty());

  struct Case {
    double days;
    std::vector<std::string> sent;
  };
  // Days count from the install, not from the row before. Day 6.9 is short of 7; day 20 has passed
  // 7 and 14 but not 21; day 20.5 finds both already flagged; day 30 adds 21 and 28; day 400 has
  // nothing left to send.
  const Case starts[] = {
      {6.9, {}},
      {20, {"Install 7 days", "Install 14 days"}},
      {20.5, {}},
      {30, {"Install 21 days", "Install 28 days"}},
      {400, {}},
  };
  for (const Case& c : starts) {
    SCOPED_TRACE(c.days);
    clock().Set(installed.AddDays(c.days));
    ResetWorld();
    Start();
    EXPECT_EQ(SentEvents(), c.sent);
  }
  for (const char* flag : {"DAY_7", "DAY_14", "DAY_21", "DAY_28"}) EXPECT_EQ(store().GetInt(flag), 1) << flag;
}

TEST_F(LogEventControllerTest, AFirstStartLongAfterInstallSendsEveryDueEventInOrder) {
  // Dated 30 days back with no flags set, so all four events are due at one start and must go out
  // from the oldest to the newest.
  store().SetString("INSTALLDATE", engine::Text::FormatInt(clock().NowLocal().AddDays(-30).ticks()));
  Start();
  EXPECT_EQ(SentEvents(), (std::vector<std::string>{"Install 7 days", "Install 14 days", "Install 21 days",
                                                     "Install 28 days"}));
  ResetWorld();
  Start();
  EXPECT_TRUE(SentEvents().empty());
}

TEST_F(LogEventControllerTest, AnInstallDateThatIsNoTickCountSendsNothing) {
  store().SetString("INSTALLDATE", "2019.01.14");
  Start();
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "2019.01.14"));
  EXPECT_TRUE(SentEvents().empty());
  // The unreadable date is left as it was and not replaced by today's, which would start the count
  // anew.
  EXPECT_EQ(store().GetString("INSTALLDATE"), "2019.01.14");
}

TEST_F(LogEventControllerTest, PlayedGamesSendTheirMilestones) {
  for (int i = 0; i < 25; ++i) LogEventController::LogEventPlayGame();
  // Within 25 games each third one up to 15 sends an event, then the 20th and the 25th do; 18, 21
  // and 24 send nothing.
  EXPECT_EQ(SentEvents(),
            (std::vector<std::string>{"Played_game_per_one_3", "Played_game_per_one_6", "Played_game_per_one_9",
                                      "Played_game_per_one_12", "Played_game_per_one_15", "Played_game_per_one_20",
                                      "Total_played_game_25"}));
  EXPECT_EQ(store().GetInt("Total_played_game_"), 25);
}
