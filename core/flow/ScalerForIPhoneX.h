#pragma once
// Shifts an interface element clear of a phone's screen notch when it starts. No screen of this
// platform has one, so it leaves everything where it is.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class ScalerForIPhoneX : public engine::Component {
 public:
  /// The shift of the anchored position.
  engine::Vector3 position;
  /// The element to move; none: this component's own object.
  engine::Ref<engine::SceneObject> ObjectForChangePosition;

  template <class V>
  void Fields(V& v) {
    v("position", position);
    v("ObjectForChangePosition", ObjectForChangePosition);
  }

  void OnStart() override;
};
