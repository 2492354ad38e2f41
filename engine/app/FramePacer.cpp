#include "engine/app/FramePacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::At(long long index) const {
  using Seconds = std::chrono::duration<double>;
  return origin_ + std::chrono::duration_cast<Clock::duration>(Seconds(static_cast<double>(index) / fps_));
}

FramePacer::Clock::time_point FramePacer::Due(int fps) {
  if (fps != fps_) {
    // The new timeline's frame 0 is the last frame begun (due at once when none has).
    if (fps_ > 0 && index_ > 0) {
      origin_ = At(index_ - 1);
      index_ = 1;
    } else {
      index_ = 0;
    }
    fps_ = fps;
  }
  return At(index_);
}

float FramePacer::Begin(Clock::time_point now) {
  long long frame = index_;
  // A whole period or more behind: the frames in between are skipped.
  if (now >= At(frame + 1)) {
    using Seconds = std::chrono::duration<double>;
    frame = static_cast<long long>(std::chrono::duration_cast<Seconds>(now - origin_).count() * fps_);
    while (At(frame + 1) <= now) ++frame;  // rounding
  }
  index_ = frame + 1;
  float delta = begun_ ? std::chrono::duration<float>(now - last_).count() : 1.0f / static_cast<float>(fps_ > 0 ? fps_ : 60);
  begun_ = true;
  last_ = now;
  return delta;
}

}  // namespace engine
