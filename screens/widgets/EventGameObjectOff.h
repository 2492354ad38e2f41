#pragma once
// Hides an object of a timed event once the event is over (the game record's end time). The check
// runs on each enabling; an event still running leaves the object shown.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class EventGameObjectOff final : public engine::Component {
 public:
  /// The object to hide; its own object when not set.
  engine::Ref<engine::SceneObject> off;

  template <class V>
  void Fields(V& v) {
    v("off", off);
  }

  void OnEnable() override;
};
