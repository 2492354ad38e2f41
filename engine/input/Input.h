#pragma once
// Input of the current world: touches (the mouse is touch 0), keys, the axes "Horizontal" and
// "Vertical", the accelerometer and the mouse. The state changes once per frame, at the start of
// the frame (the input system, InputSystem.h), and reads the same for the rest of that frame.
//
// Screen positions are pixels from the bottom-left corner with y growing upwards (the same space
// as Camera::ScreenToWorldPoint). Window events and scripted input arrive from the top left and
// are turned over: y = screen height − y from the top.
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

enum class KeyCode {
  None, Space, Return, KeypadEnter, Escape, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position{};       // now
  Vector2 deltaPosition{};  // since the previous frame
  Vector2 startPosition{};  // where it began
  TouchPhase phase = TouchPhase::Began;
  int tapCount = 1;
};

class Input {
 public:
  /// Touches on the screen this frame, in the order they began (ended and cancelled ones for the
  /// one frame in which they ended). With multi-touch off, only the first finger counts.
  static const std::vector<Touch>& touches();
  static int touchCount() { return static_cast<int>(touches().size()); }
  /// The touch at that index; a default Touch (and a log line) when there is none.
  static Touch GetTouch(int index);
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);

  /// Held now; went down this frame; went up this frame.
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();

  /// "Horizontal" (left/right arrows, a/d) and "Vertical" (up/down arrows, w/s), from -1 to 1.
  /// GetAxis moves smoothly towards the keys (3 units a second, snapping to 0 on a reversal);
  /// GetAxisRaw is -1, 0 or 1. Other names give 0 and one error line each.
  static float GetAxis(std::string_view axis);
  static float GetAxisRaw(std::string_view axis);
  /// Puts the smoothed axes back to 0.
  static void ResetInputAxes();

  /// The accelerometer in g; zero where the device has none (the desktop, unless tilt is scripted).
  static Vector3 acceleration();

  /// The mouse position in screen pixels and its buttons (0 left, 1 right, 2 middle).
  static Vector3 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
};

}  // namespace engine

ENGINE_ENUM(engine::TouchPhase, Began, Moved, Stationary, Ended, Canceled);
