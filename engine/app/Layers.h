#pragma once
// The engine's layers in a run of the app, started in one ordered list and stopped in reverse.
#include <cstddef>
#include <string>

#include "engine/app/AppIdentity.h"
#include "engine/core/World.h"

namespace engine {

struct AppOptions;
class InputScript;

/// What a layer is given when it starts and stops.
struct AppContext {
  World& world;
  const AppIdentity& identity;
  const AppOptions& options;
  const InputScript* script;  // headless scripted input, or nullptr
  const std::string& scene;   // the first scene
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

 private:
  AppContext& ctx_;
  std::size_t started_ = 0;
};

}  // namespace engine
