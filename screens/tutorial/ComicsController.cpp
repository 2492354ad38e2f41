#include "screens/tutorial/ComicsController.h"

#include "engine/core/Registry.h"
#include "engine/ui/legacy/WindowAnimation.h"

ENGINE_REGISTER_COMPONENT(ComicsController);

void ComicsController::OnStart() { StartRoutine(PlayAnim()); }

engine::Routine ComicsController::PlayAnim() {
  // Seconds of game time before each of the five animations.
  static constexpr float kWaits[] = {0.3f, 1, 1, 1, 0.5f};
  for (size_t i = 0; i < std::size(kWaits); ++i) {
    co_await engine::WaitSeconds{kWaits[i]};
    PlayForward(i);
  }
}

void ComicsController::PlayForward(size_t index) {
  // A shorter list, or a missing animation, skips the step.
  if (index >= animationList.size() || !animationList[index]) return;
  engine::legacy::WindowAnimation::Play(*animationList[index]);
}
