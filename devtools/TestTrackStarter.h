#pragma once
// Starts the level world of a test level that has no race controller: the camera follows the
// test car, the backdrop of a location is made and the ground shadows run. The race set-up does
// the same in a race scene. When the test car is a player car it is set up and released as at a
// race's start (flips counted, ghost recorded), and its passing the finish marker is logged.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

class TestTrackStarter : public engine::Component {
 public:
  /// The body the camera follows.
  engine::Ref<engine::SceneObject> car;
  /// The location whose backdrop is shown (1 to 7).
  int location = 1;
  /// The race camera's zoom once racing.
  float zoomOnSpeed = 14;
  /// A player car shows every part at this upgrade level (rams, decal and paint too); -1 leaves it
  /// as the saved upgrades dress it. Only the look changes, not the car's values.
  int look = -1;

  void OnStart() override;
  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("car", car);
    v("location", location);
    v("zoomOnSpeed", zoomOnSpeed);
    v("look", look);
  }

 private:
  engine::Ref<engine::Transform> finish_;
  bool finished_ = false;
};
