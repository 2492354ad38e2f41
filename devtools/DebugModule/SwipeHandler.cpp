/*
 * Remembers where each finger went down and compares that with where it is now. OnFrame first
 * brings allTouches up to date from the frame's touches and then asks checkSwipe about down and,
 * failing that, up, so one frame raises at most one of the two events.
 */
#include "devtools/DebugModule/SwipeHandler.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

namespace Quorva::DebugModule {

ENGINE_REGISTER_COMPONENT(SwipeHandler);

void SwipeHandler::OnFrame() {
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase == engine::TouchPhase::Began) {
      allTouches.emplace_back(touch.fingerId, touch.position);
    } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
      std::erase_if(allTouches, [&](const auto& entry) { return entry.first == touch.fingerId; });
    }
  }
  if (static_cast<int>(allTouches.size()) < minTouchCount) return;
  if (checkSwipe(true)) onShow.Raise();
  else if (checkSwipe(false)) onHide.Raise();
}

bool SwipeHandler::checkSwipe(bool down) const {
  const auto& touches = engine::Input::touches();
  // A finger that lifts is still among this frame's touches but has just left allTouches, so the
  // counts differ and no swipe is reported in that frame.
  if (touches.size() != allTouches.size()) return false;
  // In double: 0.3 of 720 pixels is 216, not a hair above it.
  const float distance = static_cast<float>(0.3 * engine::Screen::height());
  for (const engine::Touch& touch : touches) {
    engine::Vector2 start{};
    auto it = std::find_if(allTouches.begin(), allTouches.end(), [&](const auto& e) { return e.first == touch.fingerId; });
    if (it != allTouches.end()) start = it->second;
    // Positions grow upwards. On a 720 pixel screen a finger going from 600 to 380 has moved 220
    // down, which passes 216, and -220 up.
    const float moved = down ? start.y - touch.position.y : touch.position.y - start.y;
    if (moved < distance) return false;
  }
  return true;
}

}  // namespace Quorva::DebugModule
