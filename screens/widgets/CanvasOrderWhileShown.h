#pragma once
// Lifts its root canvas to `shownOrder` while its object is shown, and puts the canvas's own order
// back when it is hidden. A window whose opener (a corner button) must stay under the screen's
// other windows sits on a low canvas, and comes on top only while it is open itself.
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class CanvasOrderWhileShown final : public engine::Component {
 public:
  /// The root canvas's sorting order while this object is shown.
  int shownOrder = 0;

  template <class V>
  void Fields(V& v) {
    v("shownOrder", shownOrder);
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  int hiddenOrder_ = 0;
  bool lifted_ = false;
};
