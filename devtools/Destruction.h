#pragma once
// Terrain harnesses. Destruction cuts a hole in the ground under a click or a new touch and
// drops an effect there; `test` culls the terrain's segments to the view while a ball is pushed
// down by Space or a touch. In both, releasing Escape quits.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class Destruction final : public engine::Component {
 public:
  /// The effect placed where the ground is cut (a template).
  std::string par;
  /// Not used.
  bool destroyToggle = false;

  template <class V>
  void Fields(V& v) {
    v("par", par);
    v("destroyToggle", destroyToggle);
  }

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;

 private:
  void Cut(engine::Vector2 screen, bool activate);
};
