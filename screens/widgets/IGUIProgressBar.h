#pragma once
// Data of a progress bar: a value per image and the fill and handle rectangles (the objects whose
// rectangles they are). It draws nothing.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"

class IGUIProgressBar final : public engine::Component {
 public:
  /// A value per image, in the order they were given.
  using ValueMap = std::vector<std::pair<engine::Ref<engine::UiImage>, float>>;

  engine::Ref<engine::SceneObject> FillRect;
  engine::Ref<engine::SceneObject> HandleRect;

  template <class V>
  void Fields(V& v) {
    v("FillRect", FillRect);
    v("HandleRect", HandleRect);
  }

  const ValueMap& Values() const { return _values; }
  void SetValues(ValueMap values) { _values = std::move(values); }

 private:
  ValueMap _values;
};
