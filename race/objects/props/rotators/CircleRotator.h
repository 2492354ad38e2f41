#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

/// The first wheel to enter turns `Body` once by |Tilt| degrees at `Speed` degrees a second of
/// physics time; every wheel entering plays StartSound, the end of the turn FinishSound.
class CircleRotator : public engine::Component {
 public:
  enum class enSound : int32_t { none, col_cars, col_metal, col_stone, col_wood, axe_slash_1, appear_2, Warrior_Axe_1 };

  engine::Ref<engine::Rigidbody2D> Body;
  engine::Ref<engine::Transform> Pivot;
  float Speed = 30;
  float Tilt = 120;
  float StartTilt = 0;
  enSound StartSound = enSound::none;
  enSound FinishSound = enSound::none;
  bool rotated = false;
  float t = 0;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("Body", Body);
    v("Pivot", Pivot);
    v("Speed", Speed);
    v("Tilt", Tilt);
    v("StartSound", StartSound);
    v("FinishSound", FinishSound);
  }

 protected:
  virtual bool ReactsTo(const engine::SceneObject& other) const;
  virtual bool Audible() const { return true; }
  engine::Routine Turn();
};

ENGINE_ENUM(CircleRotator::enSound, none, col_cars, col_metal, col_stone, col_wood, axe_slash_1, appear_2, Warrior_Axe_1);
