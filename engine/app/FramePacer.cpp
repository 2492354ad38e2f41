#include "engine/app/FramePacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::At(long long index) const {
  using Seconds = std::chrono::duration<double>;
  return origin_ + std::chrono::duration_cast<Clock::duration>(Seconds(static_cast<double>(index) / fps_));
}

FramePacer::Clock::time_point FramePacer::Due(int fps) {
  if (fps != fps_) {
    if (fps_ > 0) origin_ = At(index_);
    fps_ = fps;
    index_ = 0;
  }
  return At(index_ + 1);
}

float FramePacer::Begin(Clock::time_point now) {
  ++index_;
  // A whole period or more behind: the frames in between are skipped.
  if (now >= At(index_ + 1)) {
    using Seconds = std::chrono::duration<double>;
    index_ = static_cast<long long>(std::chrono::duration_cast<Seconds>(now - origin_).count() * fps_);
    while (At(index_ + 1) <= now) ++index_;  // rounding
  }
  float delta = std::chrono::duration<float>(now - last_).count();
  last_ = now;
  return delta;
}

}  // namespace engine
