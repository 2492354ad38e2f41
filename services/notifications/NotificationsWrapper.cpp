/*
 * Passes scheduling and cancelling straight to the device's current notification service, keeping
 * no state here.
 */
#include "services/notifications/NotificationsWrapper.h"

#include "engine/device/Notifications.h"

// The returned id is the caller's own, not a device handle; pass that same number to Clear to
// cancel.
int NotificationsWrapper::ScheduleLocalNotification(int id, const std::string& title, const std::string& message,
                                                    int time, bool sound, int /*badges*/) {
  engine::Notifications::Current().Schedule(id, title, message, time, sound);
  return id;
}

void NotificationsWrapper::Clear(int id) { engine::Notifications::Current().Cancel(id); }

void NotificationsWrapper::ClearAll() { engine::Notifications::Current().CancelAll(); }
