#pragma once
// Lines up every pack's opponents for a picture: one column per pack (racers 1 to 3, then the
// boss), each car set up and dressed as in a race, its health bar shown, held still in the air.
// The check scene "OpponentsShowcase" carries it.
#include "engine/core/Component.h"

class OpponentsShowcase : public engine::Component {
 public:
  /// Between columns and between rows (metres), and the top left car's position.
  float columnSpacing = 5.6f;
  float rowSpacing = 3.1f;
  float left = -14;
  float top = 5.5f;

  void OnStart() override;

  template <class V>
  void Fields(V& v) {
    v("columnSpacing", columnSpacing);
    v("rowSpacing", rowSpacing);
    v("left", left);
    v("top", top);
  }
};
