#pragma once
// The floating place label over a car: it trails the car's screen position on the race's canvas
// and reads the car's place in the ranking with an English ordinal suffix (1st, 2nd, 3rd, 4th).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/UiText.h"

class NumberCarPosition : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  engine::Ref<engine::Camera> _camera;
  engine::Ref<engine::Transform> _canvas;
  engine::Ref<engine::UiText> texts;
  engine::Vector3 buf{};
  float offsetX = 0;
  float offsetY = 0;
  /// Kept from an earlier movement of the label; nothing reads them.
  float d = 0.0012f;
  float r = 0.0016f;
  float max = 0.06f;

  /// The label's text for a ranking index (the finish marker counts, so index = place behind it).
  static std::string PlaceText(int idx);

  void TargetDirect(float x, float y);
  void Anim();

  void OnStart() override;
  void OnLateFrame() override;

  template <class V>
  void Fields(V& v) {
    v("offsetX", offsetX);
    v("offsetY", offsetY);
  }
};
