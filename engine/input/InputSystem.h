#pragma once
// The input system: phase 1 of the frame. It applies what arrived since the previous frame (window
// events, the scripted input of a headless run, or what a test queued) and keeps the state that
// Input.h reads. App focus and pause from the window reach the components (OnAppFocus, OnAppPause);
// closing the window asks the world to quit.
//
// Timing: events queued before frame N (or scripted for frame N) apply at the start of frame N. A
// touch or key that goes down and up within one frame is down for that frame and up in the next
// (a scripted "tap" is touch-down in its frame and touch-up in the next; "back" is the Escape key).
//
// Systems that read input in their own OnInput must be added after this one
// (call InputSystem::Of(world) first).
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/app/InputScript.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace engine {

class InputSystem final : public System {
 public:
  InputSystem();
  /// The world's input system, added when it has none.
  static InputSystem& Of(World& world);

  /// Reads scripted input (headless runs); the script must outlive the system.
  void SetScript(const InputScript* script) { script_ = script; }
  /// Reads SDL window events each frame (window runs).
  void SetReadWindowEvents(bool read) { readWindow_ = read; }

  // Queued for the start of the next frame; positions are screen pixels from the bottom left.
  void TouchDown(int fingerId, Vector2 position);
  void TouchMove(int fingerId, Vector2 position);
  void TouchUp(int fingerId, Vector2 position);
  /// Down in the next frame, up in the one after.
  void Tap(Vector2 position, int fingerId = 0);
  void KeyDown(KeyCode key);
  void KeyUp(KeyCode key);
  /// Down in the next frame, up in the one after.
  void PressKey(KeyCode key);
  void SetAcceleration(Vector3 g);
  /// A scripted event (positions from the top left, as in scripts), queued like the rest.
  void Queue(const ScriptedEvent& event);

  /// The key a script names ("space", "left-shift", "left", "a", "f1", ...); None for others.
  static KeyCode KeyFromName(std::string_view name);

  void OnInput() override;

  // The state of this frame (Input.h reads these).
  const std::vector<Touch>& touches() const { return visibleTouches_; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool enabled) { multiTouch_ = enabled; }
  bool key(KeyCode k) const { return held_[Index(k)]; }
  bool keyDown(KeyCode k) const { return down_[Index(k)]; }
  bool keyUp(KeyCode k) const { return up_[Index(k)]; }
  bool anyKey() const;
  bool anyKeyDown() const;
  float axis(std::string_view name, bool raw) const;
  void ResetAxes() { horizontal_ = vertical_ = 0; }
  Vector3 acceleration() const { return acceleration_; }
  Vector3 mousePosition() const { return mouse_; }
  bool mouseButton(int b) const { return b >= 0 && b < 3 && mouseHeld_[b]; }
  bool mouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseDown_[b]; }
  bool mouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseUp_[b]; }

 private:
  struct Event {
    enum class Kind { TouchDown, TouchMove, TouchUp, TouchCancel, KeyDown, KeyUp, Tilt, MouseMove, MouseDown, MouseUp, ReleaseAll, Focus, Pause, Quit } kind;
    int id = 0;
    Vector2 position{};
    KeyCode key = KeyCode::None;
    Vector3 vector{};
    bool flag = false;  // focus and pause: the new state; a mouse up: leave touch 0 alone
  };
  struct TouchState {
    Touch touch;
    bool began = false;
    bool moved = false;
    bool ending = false;   // up arrived: Ended this frame
    bool cancel = false;
  };
  static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
  void ReadWindowEvents();
  void Apply(const Event& e, std::vector<Event>& later);
  void StartFrame();
  void FinishFrame();
  Vector2 FromTopLeft(Vector2 p) const;

  const InputScript* script_ = nullptr;
  bool readWindow_ = false;
  bool multiTouch_ = true;
  std::vector<Event> queued_;
  std::vector<Event> carried_;  // ups that wait for the next frame
  std::vector<TouchState> touches_;
  std::vector<Touch> visibleTouches_;
  static constexpr size_t kKeys = static_cast<size_t>(KeyCode::Count);
  std::array<bool, kKeys> held_{}, down_{}, up_{};
  std::array<bool, kKeys> downThisFrame_{};
  std::array<bool, 3> mouseHeld_{}, mouseDown_{}, mouseUp_{};
  float horizontal_ = 0, vertical_ = 0;
  float lastDelta_ = 0;
  Vector3 acceleration_{};
  Vector3 mouse_{};
};

}  // namespace engine
