/*
 * Schedules notifications through the wrapper and reads them back from a desktop notification
 * service installed for the test. The wrapper works on whichever service is installed, so the
 * previous one is put back at the end.
 */
#include <gtest/gtest.h>

#include "engine/device/DesktopNotifications.h"
#include "services/notifications/NotificationsWrapper.h"
#include "tests/support/EngineFixture.h"

namespace {

class NotificationsWrapperTest : public testing_support::EngineTest {
 protected:
  NotificationsWrapperTest() { previous_ = engine::Notifications::Install(notifications_); }
  ~NotificationsWrapperTest() override { engine::Notifications::Install(previous_); }

  // Keeps the order of Pending, which is by due time and not by id.
  std::vector<int> PendingIds() const {
    std::vector<int> ids;
    for (const auto& n : notifications_->Pending()) ids.push_back(n.id);
    return ids;
  }

  std::shared_ptr<engine::DesktopNotifications> notifications_ = std::make_shared<engine::DesktopNotifications>();
  std::shared_ptr<engine::Notifications> previous_;
};

}  // namespace

TEST_F(NotificationsWrapperTest, TheDailyBonusAndFuelNotificationsAreScheduledAndCleared) {
  // The call returns the id it was given. The fourth argument is the delay in seconds, here one
  // day, and the fifth turns the sound on.
  EXPECT_EQ(NotificationsWrapper::ScheduleLocalNotification(1, "Gravelrush", "Your daily bonus is ready. Get it!",
                                                            86400, true, 5),
            1);
  EXPECT_EQ(NotificationsWrapper::ScheduleLocalNotification(2, "Gravelrush", "The tank is full", 1800, false, 0), 2);

  auto pending = notifications_->Pending();
  ASSERT_EQ(pending.size(), 2u);
  // By due time: the fuel one first.
  EXPECT_EQ(pending[0].id, 2);
  // Exact equality holds because the fixture's clock does not move between scheduling and
  // checking.
  EXPECT_EQ(pending[0].due, engine::Clock::UtcNow().AddSeconds(1800));
  EXPECT_FALSE(pending[0].sound);
  EXPECT_EQ(pending[1].id, 1);
  EXPECT_EQ(pending[1].title, "Gravelrush");
  EXPECT_EQ(pending[1].text, "Your daily bonus is ready. Get it!");
  EXPECT_EQ(pending[1].due, engine::Clock::UtcNow().AddSeconds(86400));
  EXPECT_TRUE(pending[1].sound);

  // Scheduling an id again replaces it.
  NotificationsWrapper::ScheduleLocalNotification(2, "Gravelrush", "The tank is full", 60, true, 0);
  // Still two entries, with id 2 now due after 60 seconds and so ahead of the one due in a day.
  EXPECT_EQ(PendingIds(), (std::vector<int>{2, 1}));

  NotificationsWrapper::Clear(2);
  NotificationsWrapper::Clear(-1);  // the fuel keeper's "no id on record"
  EXPECT_EQ(PendingIds(), (std::vector<int>{1}));
  // Scheduled again so that ClearAll has two entries to remove.
  NotificationsWrapper::ScheduleLocalNotification(2, "Gravelrush", "The tank is full", 60, true, 0);
  NotificationsWrapper::ClearAll();
  EXPECT_TRUE(PendingIds().empty());
}
