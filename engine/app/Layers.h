#pragma once
// The engine's layers in a run of the app, started in one ordered list and stopped in reverse.
#include <cstddef>
#include <string>

#include "engine/app/AppIdentity.h"
#include "engine/core/World.h"

namespace engine {

struct AppOptions;
class InputScript;
class SdlBackend;

/// What a layer is given when it starts and stops.
struct AppContext {
  World& world;
  const AppIdentity& identity;
  const AppOptions& options;
  const InputScript* script;  // headless scripted input, or nullptr
  const std::string& scene;   // the first scene
  /// The render layer's window when it opens beside the first frame (RunningLayers::OpenWindow).
  SdlBackend* windowToOpen = nullptr;
};

/// Starts the layers in order once the world exists and before the first scene loads; stops the
/// ones that started, in reverse, when it goes (after the last frame, before the world goes). A
/// layer that ends the run (--notifications) spares the later ones their start.
class RunningLayers {
 public:
  explicit RunningLayers(AppContext& ctx);
  ~RunningLayers();
  RunningLayers(const RunningLayers&) = delete;
  RunningLayers& operator=(const RunningLayers&) = delete;

  /// Stops the started layers now, in reverse (a layer's stop may still fail the run: the
  /// screenshot that cannot be written); the end of the object then stops nothing.
  void Stop();

  /// Whether the window is still to open: one whose size is known before it opens and that does
  /// not open full screen is left by the render layer to open while another thread builds the
  /// first scene and makes its first frame (drawn into the window's frame surfaces, already made).
  /// Window events are read from TakeWindow on.
  bool windowToOpen() const { return ctx_.windowToOpen != nullptr; }
  /// Starts SDL's video and opens that window: nothing of the world is touched, only the window.
  /// Called on the thread that started the layers (SDL's video and events stay on it).
  void OpenWindow();
  /// Once this thread has the world again (the other joined): the frames go to the opened window,
  /// the first frame's picture with them (to be presented), and the window's events are read; a
  /// window that did not open leaves the drawing offscreen, as when it cannot be made at once.
  void TakeWindow();

 private:
  AppContext& ctx_;
  std::size_t started_ = 0;
  bool windowOpened_ = false;
  std::string windowError_;
};

}  // namespace engine
