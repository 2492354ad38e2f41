#pragma once
// The screen of the current world: the drawing target's size in pixels (the window, or the
// offscreen surface of a headless run). 1280 × 720 when nothing draws.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
