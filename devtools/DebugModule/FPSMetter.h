#pragma once
// A second frame-rate meter on its own kept object: frames per real second and the average of its
// samples, on a button that restarts it. Nothing in the game shows it.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace Quorva::DebugModule::FPS {

class FPSMetter final : public engine::Component {
 public:
  int FramesPerSec = 0;
  int FramesPerLev = 0;
  engine::RoutineHandle fpsEnumerator;

  template <class V>
  void Fields(V&) {}

  /// Made on "_fps metter instance", kept across scenes, on first use.
  static FPSMetter& instance();
  void Show(bool active);
  void FPS();
  void Destroy();
  engine::Routine FPSDisplay();

  void OnGui() override;
};

}  // namespace Quorva::DebugModule::FPS
