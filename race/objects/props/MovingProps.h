#pragma once
// Props that move parts of the track: spikes that shoot up when the player car comes near, gates
// and platforms that turn, move or grow when touched, pendulums, steady spinners and birds that
// fly until hit. Each sits on a level object with its values set in the scene. They react to the
// player car by its tags ("CarMain", "CarMainChild") and layers (core/GameLayers.h: the car's
// layer and its wheels'). Angles are degrees about z.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint2D.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
struct Collision2D;
}  // namespace engine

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

/// The trigger in front of a spike: the player car entering fires it.
class SpikeTrigger : public engine::Component {
 public:
  engine::Ref<SpikeController> spike;

  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("spike", spike);
  }
};

/// While the player car stays in its trigger, turns its body by `dx` over `rotateTime` seconds,
/// again and again (only once with `Once`).
class StepRotator : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> _target;
  float dx = 90;
  float rotateTime = 2;
  bool Once = false;
  bool triggered = false;
  float NextAngle = 0;
  bool moving = false;

  void OnCreate() override;
  void OnTriggerStay(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("_target", _target);
    v("dx", dx);
    v("rotateTime", rotateTime);
    v("Once", Once);
  }

 private:
  engine::Routine Turn();
};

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

/// As CircleRotator, for the player car's body and parts, silently.
class CircleRotatorPlayer : public CircleRotator {
 protected:
  bool ReactsTo(const engine::SceneObject& other) const override;
  bool Audible() const override { return false; }
};

/// A rocking prop that stays still: its turn is built each frame and dropped unrun.
class RockingTransform : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> Body;
  engine::Ref<engine::Transform> Pivot;
  float Speed = 30;
  float Tilt = 120;
  float StartTilt = 0;
  int32_t direction = 1;
  float t = 0;

  void OnFrame() override { direction = -direction; }
  template <class V>
  void Fields(V& v) {
    v("Body", Body);
    v("Pivot", Pivot);
    v("Speed", Speed);
    v("Tilt", Tilt);
    v("direction", direction);
  }
};

/// Turns its own transform by `speed` degrees every frame (so faster at a higher frame rate).
class Rotate : public engine::Component {
 public:
  float speed = 1.01f;
  void OnFrame() override { transform().Rotate(speed); }
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
  }
};

/// A pendulum: reverses its hinge's motor when it swings `dx` past its start angle. Angles are
/// compared as reported, 0 to 360, without unwrapping.
class Rotator : public engine::Component {
 public:
  float dx = 30;
  float motorSpeed = 20;
  float startAngle = 0;
  float NextAngle = 0;
  bool isLeft = false;
  engine::Ref<engine::HingeJoint2D> joint;
  engine::JointMotor2D motor;

  void CalculateNextAngle();
  void OnStart() override;
  void OnFrame() override;
  template <class V>
  void Fields(V& v) {
    v("dx", dx);
    v("motorSpeed", motorSpeed);
    v("isLeft", isLeft);
  }
};

/// Copies another transform's local position onto its own after each frame's updates.
class PositionRecovery : public engine::Component {
 public:
  engine::Ref<engine::Transform> Obj;
  void OnLateFrame() override;
  template <class V>
  void Fields(V& v) {
    v("Obj", Obj);
  }
};

/// A magic circle that stays still: its turn is built each frame and dropped unrun.
class MagicCircle : public engine::Component {
 public:
  uint32_t CollideLayers = 0;
  engine::Ref<engine::Transform> Target;
  float Step = 1;
  float RZ = 180;
  double SX = 1, SY = 1;
  int32_t Xdir = -1, Ydir = 1;
  float rotationSpeed = 75;

  template <class V>
  void Fields(V& v) {
    v("CollideLayers", CollideLayers);
    v("Target", Target);
    v("Step", Step);
    v("rotationSpeed", rotationSpeed);
  }
};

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

class Appear : public TransformChanging {
 protected:
  void PlayStartSound() override {}
  engine::Routine Change() override;
};

class Appear1 : public TransformChanging {
 protected:
  void PlayStartSound() override {}
  engine::Routine Change() override;
};

/// A bird that flies while a camera sees it and falls when anything hits it.
class BirdScript : public engine::Component {
 public:
  engine::Vector3 Speed{};
  engine::Vector3 FallSpeed{};
  float FallTime = 5;
  bool isLive = true;
  std::string Sound;

  void OnStart() override;
  void OnVisible() override;
  void OnInvisible() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("Speed", Speed);
    v("FallSpeed", FallSpeed);
    v("FallTime", FallTime);
    v("Sound", Sound);
  }

 private:
  engine::Routine Fly();
  void SetCollider(bool enabled);
};

ENGINE_ENUM(SpikeController::enSound, none, game_gate, exp_volcano);
ENGINE_ENUM(CircleRotator::enSound, none, col_cars, col_metal, col_stone, col_wood, axe_slash_1, appear_2, Warrior_Axe_1);
ENGINE_ENUM(TransformChanging::enSound, none, col_cars, col_metal, col_stone, col_wood, appear_2);
