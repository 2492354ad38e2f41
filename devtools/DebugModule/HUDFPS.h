#pragma once
// The panel's frame-rate window: the rate of the last half second and the average of the samples
// since the window opened, tinted green (50 and more), yellow or red (30 and less), draggable.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace Quorva::DebugModule::FPS {

class HUDFPS final : public engine::Component {
 public:
  engine::Rect startRect{10, 40, 75, 50};
  bool updateColor = true;
  bool allowDrag = true;
  /// Seconds of game time between samples.
  float frequency = 0.5f;
  int nbDecimal = 1;
  float accum = 0;
  int iFPStotal = 0;
  int frames = 0;
  engine::Color color = engine::Color::White();
  std::string sFPS;
  std::string sFPSavr;

  template <class V>
  void Fields(V&) {}

  engine::Routine FPS();
  void DoMyWindow(int id);

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;

 private:
  int samples_ = 0;
};

}  // namespace Quorva::DebugModule::FPS
