#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Joint2D.h"

namespace engine {
struct Collision2D;
}  // namespace engine
class Car2DController;

/// A spike on a slider: activated, its motor drives it out (up); touching the player car while
/// out hurts it, and with `loop` the spike goes back; once back it can fire again.
class SpikeController : public engine::Component {
 public:
  enum class enSound : int32_t { none, game_gate, exp_volcano };

  int32_t speed = 100;
  int32_t force = 10000;
  int32_t damage = 10;
  engine::Ref<engine::SliderJoint2D> slider;
  bool loop = true;
  enSound SoundType = enSound::none;
  /// The race's player car, looked up on first need.
  engine::Ref<Car2DController> _carMain;
  engine::JointMotor2D motor;
  bool isFly = false;
  bool moveUp = false;

  void onActivate();
  void MoveUp();
  void MoveDown();
  void onUpper();
  void onLower();

  void OnContactBegin(const engine::Collision2D& collision) override;
  void OnFrame() override;
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("force", force);
    v("damage", damage);
    v("slider", slider);
    v("loop", loop);
    v("SoundType", SoundType);
  }

 private:
  void Drive(float motorSpeed);
};

ENGINE_ENUM(SpikeController::enSound, none, game_gate, exp_volcano);
