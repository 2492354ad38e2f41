#pragma once
// Race harnesses. RaceManagerExample runs the race controller over a player car, a finish and
// opponents that it pushes right by small random steps, with on-screen start, restart and the
// position read-out. SpeedTestExample is a finish trigger with an on-screen timer that keeps the
// ghost of the example car that reaches it.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "race/RaceManagerBase.h"

class RaceManagerExample final : public RaceManagerBase {
 public:
  /// Not used.
  engine::Ref<engine::SceneObject> obj_Start;
  engine::Ref<engine::SceneObject> obj_Finish;
  engine::Ref<engine::SceneObject> obj_Car;
  std::vector<engine::Ref<engine::SceneObject>> obj_enemies;

  template <class V>
  void Fields(V& v) {
    v("obj_Start", obj_Start);
    v("obj_Finish", obj_Finish);
    v("obj_Car", obj_Car);
    v("obj_enemies", obj_enemies);
  }

  void OnStart() override;
  void OnFrame() override;
  void OnGui() override;

  void OnPositionChanged() override;
  void OnFinish() override;
  void OnLose() override;

  /// Race time as minutes ":" seconds, whole seconds, the seconds with two digits.
  static std::string TimeText(float seconds);
};
