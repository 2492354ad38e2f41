#pragma once
// SDL's video driver chosen by name for as long as the object lives ("dummy": a window of no
// display), and the one before put back however the test ends.
#include <cstdlib>
#include <optional>
#include <string>

namespace testing_support {

class VideoDriver {
 public:
  explicit VideoDriver(const char* name) {
    if (const char* was = std::getenv("SDL_VIDEODRIVER")) was_ = was;
    setenv("SDL_VIDEODRIVER", name, 1);
  }
  ~VideoDriver() {
    if (was_) setenv("SDL_VIDEODRIVER", was_->c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
  }
  VideoDriver(const VideoDriver&) = delete;
  VideoDriver& operator=(const VideoDriver&) = delete;

 private:
  std::optional<std::string> was_;
};

}  // namespace testing_support
