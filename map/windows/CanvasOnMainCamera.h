#pragma once
// Draws its object's canvas with the scene's main camera (a camera canvas on that camera), so that
// world sprites, such as the briefing's preview car, can stand among the canvas's widgets. A scene
// loaded additively cannot name the camera of another scene; this finds it when the canvas is made.
#include "engine/core/Component.h"

class CanvasOnMainCamera final : public engine::Component {
 public:
  template <class V>
  void Fields(V&) {}

  void OnCreate() override;
};
