#pragma once
// The in-race labels the player car fills: the health and turbo bars and the rockets count. The
// component registers itself each time it is enabled; outside a race there is none.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

class LablesControll : public engine::Component {
 public:
  static LablesControll* instance() { return _instance.get(); }

  engine::Ref<engine::UiImage> HealthSlider;
  engine::Ref<engine::UiImage> TurboSlider;
  engine::Ref<engine::UiText> RocketsLable;

  void OnEnable() override { _instance = this; }
  /// Health bar fill, 0 to 1.
  void ChangeHealthLable(float m);
  /// Turbo bar fill, 0 to 1.
  void ChangeHTurboLable(float m);
  /// Rockets left, cut to a whole number.
  void ChangeRocketsLable(float m);

  template <class V>
  void Fields(V& v) {
    v("HealthSlider", HealthSlider);
    v("TurboSlider", TurboSlider);
    v("RocketsLable", RocketsLable);
  }

 private:
  static inline engine::Ref<LablesControll> _instance;
};
