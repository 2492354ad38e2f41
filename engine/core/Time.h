#pragma once
// Time of the current world: scaled and unscaled frame delta, the time scale (0 = paused), the fixed
// physics step, real time since start and the frame count. Headless runs use a fixed frame delta of
// 1/60 s, and "real" time then advances with the frames, so a run repeats frame for frame.
#include "engine/core/World.h"

namespace engine {

class Time {
 public:
  /// Seconds of game time this frame (the fixed step inside a physics step).
  static float deltaTime() { return State().inPhysicsStep ? State().fixedDeltaTime : State().deltaTime; }
  static float unscaledDeltaTime() { return State().unscaledDeltaTime; }
  static float timeScale() { return State().timeScale; }
  static void SetTimeScale(float scale) { State().timeScale = scale < 0 ? 0 : scale; }
  static float fixedDeltaTime() { return State().fixedDeltaTime; }
  static void SetFixedDeltaTime(float dt) { State().fixedDeltaTime = dt; }
  /// Scaled seconds since start.
  static float time() { return static_cast<float>(State().time); }
  static float unscaledTime() { return static_cast<float>(State().unscaledTime); }
  static float realtimeSinceStartup() { return static_cast<float>(State().realtimeSinceStartup); }
  static long long frameCount() { return State().frameCount; }
  static int targetFrameRate() { return State().targetFrameRate; }
  static void SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

 private:
  static TimeState& State() { return World::Current().time(); }
};

}  // namespace engine
