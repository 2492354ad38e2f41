#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider2D;
}  // namespace engine

/// On a trigger entry of a collider on one of `CollideLayers`: eases `Target` from where it is
/// to its start + FinishPos over `_Time` seconds (Appear1: its scale towards that point; Appear:
/// grows it by 0.2 a frame while `_Time` stays above 0). Done once; entries during a running
/// change start further ones.
class TransformChanging : public engine::Component {
 public:
  enum class enSound : int32_t { none, col_cars, col_metal, col_stone, col_wood, appear_2 };

  uint32_t CollideLayers = 0;
  engine::Ref<engine::Transform> Target;
  engine::Vector3 FinishPos{};
  float _Time = 1;
  bool DisableLayer = false;
  enSound StartSound = enSound::none;
  engine::Vector3 _start{};
  engine::Vector3 _finish{};
  bool isChanged = false;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("CollideLayers", CollideLayers);
    v("Target", Target);
    v("FinishPos", FinishPos);
    v("_Time", _Time);
    v("DisableLayer", DisableLayer);
    v("StartSound", StartSound);
  }

 protected:
  virtual void PlayStartSound();
  virtual engine::Routine Change();
  /// Eases Target's position (or its scale) towards `_finish` over `_Time` seconds.
  engine::Routine EaseTowardsFinish(bool asScale);
};

ENGINE_ENUM(TransformChanging::enSound, none, col_cars, col_metal, col_stone, col_wood, appear_2);
