#pragma once
// Camera harnesses: CameraController pans by the arrow keys and rebuilds the backdrop of a chosen
// location; CameraExample binds the race camera's offset and zoom tools to the car tagged
// "CarMain" (nothing runs them afterwards); CameraFollowExample keeps the camera on that car;
// ObjectsActivatorExample starts the distance-based activation around the camera.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "race/camera/CarFollow.h"

class CameraController final : public engine::Component {
 public:
  int locnum = 0;
  std::string locnums = "1";

  template <class V>
  void Fields(V& v) {
    v("locnum", locnum);
    v("locnums", locnums);
  }

  void OnFrame() override;
  void OnGui() override;
  /// Parses locnums and builds that location's backdrop under the camera; a text that is not a
  /// decimal integer changes nothing.
  void SetLocation();
};
