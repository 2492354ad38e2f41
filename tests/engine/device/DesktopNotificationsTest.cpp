/*
 * Checks the notification store that keeps its entries in a file in the data folder. Tests
 * schedule and cancel through one store, then often build a second one over the same folder, which
 * knows just what reached the disk. A fake clock fixes the present, so due times come out exact
 * and can be made to pass. Damaged files are written by hand to see what is logged and what is
 * kept.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/DesktopNotifications.h"
#include "tests/support/EngineFixture.h"

namespace fs = std::filesystem;
using engine::DateTime;
using engine::DesktopNotifications;

namespace {

class DesktopNotificationsTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test runs going on at the same time apart; the removal below clears
    // what an earlier process with the same id may have left.
    folder = fs::temp_directory_path() / ("gravelrush-notifications-" + std::to_string(getpid()));
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }
  // Each call names the same folder, so a store built from it starts from what earlier stores
  // wrote.
  engine::DataFolder Data() const { return engine::DataFolder(folder); }
  fs::path File() const { return folder / DesktopNotifications::kFileName; }
  std::string Listed() const {
    std::ostringstream out;
    engine::device::ListNotifications(Data(), out);
    return out.str();
  }

  fs::path folder;
  // Local time two hours ahead of UTC: due times are kept and listed in UTC.
  testing_support::ClockSwap clock{
      std::make_shared<testing_support::FakeClock>(DateTime::FromParts(2026, 3, 7, 14, 0, 0), 2)};
};

TEST_F(DesktopNotificationsTest, PendingNotificationsSurviveARestartOfTheStore) {
  {
    DesktopNotifications store(Data());
    store.Schedule(2, "Gravelrush", "Your gas has refilled in Gravelrush. Let's go race!", 3600, true);
    store.Schedule(1, "Gravelrush", "Your daily bonus is ready. Get it!", 86400, true);
    store.Schedule(3, "Test Local", "Test local notification", 10, false);
  }
  DesktopNotifications again(Data());
  auto pending = again.Pending();
  ASSERT_EQ(pending.size(), 3u);
  // Pending lists by due time, not by id or order of scheduling: 10 s, then 3600 s, then 86400 s.
  EXPECT_EQ(pending[0].id, 3);
  EXPECT_EQ(pending[0].title, "Test Local");
  EXPECT_FALSE(pending[0].sound);
  EXPECT_EQ(pending[1].id, 2);
  // 14:00 local time is 12:00 UTC, and 3600 seconds later is 13:00 UTC.
  EXPECT_EQ(pending[1].due, DateTime::FromParts(2026, 3, 7, 13, 0, 0));
  EXPECT_EQ(pending[2].text, "Your daily bonus is ready. Get it!");

  EXPECT_EQ(Listed(),
            "3  2026-03-07 12:00:10 UTC  silent  Test Local: Test local notification\n"
            "2  2026-03-07 13:00:00 UTC  sound  Gravelrush: Your gas has refilled in Gravelrush. Let's go race!\n"
            "1  2026-03-08 12:00:00 UTC  sound  Gravelrush: Your daily bonus is ready. Get it!\n");
}

TEST_F(DesktopNotificationsTest, ScheduleReplacesAndCancelRemovesAndShownOnesGo) {
  DesktopNotifications store(Data());
  store.Schedule(1, "A", "first", 100, true);
  store.Schedule(2, "B", "second", 200, true);
  store.Schedule(1, "A", "again", 300, true);
  auto pending = store.Pending();
  ASSERT_EQ(pending.size(), 2u);
  // Id 1 moved from 100 to 300 seconds and now comes after id 2, due at 200.
  EXPECT_EQ(pending[1].text, "again") << "one notification per id, the newest";

  store.Cancel(2);
  // Cancelling an id that was not scheduled changes nothing.
  store.Cancel(99);
  EXPECT_EQ(DesktopNotifications(Data()).Pending().size(), 1u);

  // One second past the 300 of the notification that remains.
  clock.clock().Advance(301);
  EXPECT_TRUE(store.Pending().empty()) << "its time has come: it was shown";
  EXPECT_EQ(Listed(), "No pending notifications.\n");

  store.Schedule(5, "C", "third", 10, true);
  store.CancelAll();
  EXPECT_TRUE(DesktopNotifications(Data()).Pending().empty());
}

TEST_F(DesktopNotificationsTest, AnUnreadableFileIsAnErrorAndStartsEmpty) {
  {
    engine::Log::Capture log;
    EXPECT_TRUE(DesktopNotifications(Data()).Pending().empty());
    EXPECT_TRUE(log.Lines().empty()) << "no file yet is no error";
  }
  fs::create_directories(folder);
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"{not json", "not JSON"},
      {R"({"id": 1})", "expected an array"},
      {R"([{"id": "one", "due": "2026-03-08 12:00:00"}])", "notification 0"},
      {R"([{"id": 1, "due": "tomorrow"}])", "\"due\" is not a time"},
      {R"([{"id": 1e400, "due": "2026-03-08 12:00:00"}])", "not JSON"},  // beyond a double
      {R"([{"id": 99999999999, "due": "2026-03-08 12:00:00"}])", "notification 0"},  // beyond an int
  };
  for (const auto& c : cases) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // store reads it.
    std::ofstream(File()) << c.text;
    engine::Log::Capture log;
    DesktopNotifications store(Data());
    EXPECT_TRUE(store.Pending().empty()) << c.text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error)) << c.text;
    EXPECT_TRUE(log.Contains(File().string())) << "the error names the file";
  }
  // A file that is not JSON is kept aside, out of the way of the next write.
  size_t aside = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    aside += entry.path().filename().string().starts_with("notifications.json.broken-");
  // Two of the six texts fail as JSON, the unfinished object and the number beyond a double. The
  // others parse and are refused for their content, so they are not set aside.
  EXPECT_EQ(aside, 2u);
  // Good entries beside a bad one are kept.
  std::ofstream(File()) << R"([{"id": 1, "due": "bad"}, {"id": 2, "title": "T", "due": "2026-03-08 12:00:00"}])";
  EXPECT_EQ(DesktopNotifications(Data()).Pending().size(), 1u);
}

TEST_F(DesktopNotificationsTest, DefaultServiceKeepsNothingOnDisk) {
  // Installing null brings back the default service, so Current can still be used on the next
  // line.
  auto before = engine::Notifications::Install(nullptr);
  engine::Notifications::Current().Schedule(1, "A", "a", 60, true);
  EXPECT_EQ(engine::Notifications::Current().Pending().size(), 1u);
  EXPECT_FALSE(fs::exists(File()));
  engine::Notifications::Install(before);
}

}  // namespace
