#include "screens/widgets/EventGameObjectOff.h"

#include "core/progress/ProgressManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(EventGameObjectOff);

void EventGameObjectOff::OnEnable() {
  if (!off) off = &object();
  const int64_t left = ProgressManager::game().EsterEndTime.ticks() - engine::Clock::Current().NowUtc().ticks();
  // The days, hours, minutes and seconds of the time left; less than a whole second left counts
  // as over.
  using engine::DateTime;
  const int64_t days = left / DateTime::kTicksPerDay;
  const int64_t hours = left % DateTime::kTicksPerDay / (DateTime::kTicksPerSecond * 3600);
  const int64_t minutes = left % (DateTime::kTicksPerSecond * 3600) / (DateTime::kTicksPerSecond * 60);
  const int64_t seconds = left % (DateTime::kTicksPerSecond * 60) / DateTime::kTicksPerSecond;
  if (days <= 0 && hours <= 0 && minutes <= 0 && seconds <= 0) off->SetActive(false);
}
