#pragma once
// The window's size and mode across runs: the last windowed size and whether it was full screen
// are kept in the data folder (window.json) and open the next window, unless the command line
// names a size (--window) or full screen (--fullscreen). F11 switches full screen and back.
// Headless runs neither read nor write the file, so their frames do not depend on it.
#include "engine/core/World.h"
#include "engine/store/DataFolder.h"

namespace engine {

class SdlBackend;

class WindowMode final : public System {
 public:
  static constexpr const char* kFileName = "window.json";

  struct State {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
  };
  /// The kept state; the defaults (and a warning) for values that do not read or are out of range,
  /// the defaults quietly when there is no file.
  static State Load(const DataFolder& folder);
  static bool Save(DataFolder& folder, const State& state);
  /// Sizes a window may have (as --window takes them).
  static bool SizeInRange(long long width, long long height);

  explicit WindowMode(SdlBackend& window) : window_(window) {}
  /// The window's size when not full screen, and its mode.
  State Current() const;
  /// Whether the window is open (one that opens beside the first frame may not have opened at all).
  bool open() const;

  void OnInput() override;

 private:
  SdlBackend& window_;
};

}  // namespace engine
