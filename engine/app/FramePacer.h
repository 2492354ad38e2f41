#pragma once
// When the window's frames are due. Frame n is due at n periods after the start of the timeline,
// so the time spent oversleeping or drawing does not add up from frame to frame; frames missed by
// a stall are skipped (the next frame is the first one due after the stall), never run in a burst
// to catch up. A change of frame rate starts a new timeline at the last frame. The first frame is
// frame 0, due at once: the window shows nothing until it is drawn, so there is no picture to keep
// time with, and a period slept there only put off the launch's first picture.
#include <chrono>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  explicit FramePacer(Clock::time_point start) : origin_(start), last_(start) {}

  /// When the next frame is due at `fps` frames a second.
  Clock::time_point Due(int fps);
  /// The frame began at `now` (after waiting until it was due): its delta in seconds, from the
  /// last frame's beginning; the first frame, which has none, counts one period.
  float Begin(Clock::time_point now);

 private:
  Clock::time_point At(long long index) const;

  Clock::time_point origin_;
  Clock::time_point last_;
  long long index_ = 0;  // frames begun on this timeline so far: the number of the next one
  bool begun_ = false;   // any frame at all
  int fps_ = 0;
};

}  // namespace engine
