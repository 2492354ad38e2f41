/*
 * Declares a finish trigger with a running clock. Only time is a field, so a scene can give the
 * clock a head start, while both flags begin false.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "race/RaceManagerBase.h"

class SpeedTestExample final : public engine::Component {
 public:
  float time = 0;
  bool isFinished = false;
  bool saved = false;

  template <class V>
  void Fields(V& v) {
    v("time", time);
  }

  void OnGui() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
};
