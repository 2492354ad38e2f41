#pragma once
// The panel's gesture: enough fingers that all moved down (or all up) by 0.3 of the screen's
// height from where they touched down. It keeps raising its event every frame the fingers stay
// that far.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace Quorva::DebugModule {

class SwipeHandler final : public engine::Component {
 public:
  using myDelegate = engine::Event<>;

  int minTouchCount = 3;
  /// The fingers being tracked with where they touched down, in the order they did.
  std::vector<std::pair<int, engine::Vector2>> allTouches;
  myDelegate onShow;
  myDelegate onHide;

  template <class V>
  void Fields(V& v) {
    v("minTouchCount", minTouchCount);
  }

  void SetTouchCount(int touchCount) { minTouchCount = touchCount; }
  bool checkSwipe(bool down) const;

  void OnFrame() override;
};

}  // namespace Quorva::DebugModule
