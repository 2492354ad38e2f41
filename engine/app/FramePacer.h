#pragma once
// When the window's frames are due. Frame n is due at n periods after the start of the timeline,
// so the time spent oversleeping or drawing does not add up from frame to frame; frames missed by
// a stall are skipped (the next frame is the first one due after the stall), never run in a burst
// to catch up. A change of frame rate starts a new timeline at the last frame.
#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(Clock::time_point start) : origin_(start), last_(start) {}

  /// When the next frame is due at `fps` frames a second.
  Clock::time_point Due(int fps);
  /// The frame began at `now` (after waiting until it was due): its delta in seconds, from the
  /// last frame's beginning.
  float Begin(Clock::time_point now);

 private:
  Clock::time_point At(long long index) const;

  Clock::time_point origin_;
  Clock::time_point last_;
  long long index_ = 0;  // frames on this timeline so far
  int fps_ = 0;
};

}  // namespace engine
