#pragma once
// Clips the drawing and the touches of everything below its object to its rectangle (the viewport
// of a scroll view).
#include "engine/core/Component.h"

namespace engine {

class RectMask : public Component {
 public:
  template <class V>
  void Fields(V&) {}
};

}  // namespace engine
