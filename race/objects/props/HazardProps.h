#pragma once
// Props that react to the cars: burners and blasts that light up, a damager, releasers of
// kinematic bodies and gravity flippers, a car wreck that breaks, a volcano, the tutorial trigger.
// Each sits on a level object with its values set in the scene; the activator may switch any of
// them off and on with their objects (their values stay, their routines start again).
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "race/RaceManager.h"

namespace engine {
class Collider2D;
class CollectionSprite;
class Rigidbody2D;
struct Collision2D;
}  // namespace engine

/// Lights its particle object (and a list of others) when the player car enters; once by default.
class StartBurner : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> ParticleObj;
  std::vector<engine::Ref<engine::SceneObject>> ParticlesObj;
  bool Once = true;
  bool played = false;
  std::vector<engine::Ref<engine::Transform>> Picked;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("ParticleObj", ParticleObj);
    v("ParticlesObj", ParticlesObj);
    v("Once", Once);
  }
};

/// Lights its particle object every time the player car enters.
class Explosion : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> ParticleObj;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("ParticleObj", ParticleObj);
  }
};

/// Takes `damage` from the player car at every contact of its body or parts.
class Damager : public engine::Component {
 public:
  int32_t damage = 10;

  void OnContactBegin(const engine::Collision2D& collision) override;
  template <class V>
  void Fields(V& v) {
    v("damage", damage);
  }
};

/// Reverses a body's gravity for `timer` frames when the player car enters. The timer is not
/// restored, so a later entry reverses it for one frame only.
class Deblocker : public engine::Component {
 public:
  int32_t timer = 0;
  float gravity = 1;
  engine::Ref<engine::Transform> Target;
  bool activate = false;
  engine::Ref<engine::Rigidbody2D> rb2d;

  void OnTriggerBegin(engine::Collider2D& other) override;
  void OnFrame() override;
  template <class V>
  void Fields(V& v) {
    v("timer", timer);
    v("gravity", gravity);
    v("Target", Target);
    v("rb2d", rb2d);
  }
};

/// The same as Deblocker, under the name some levels use.
class Pusher : public Deblocker {};

/// Flips a body's gravity every `time` + 1 frames.
class Reverser : public engine::Component {
 public:
  int32_t time = 0;
  int32_t timer = 0;
  engine::Ref<engine::Rigidbody2D> rb2d;

  void OnStart() override;
  void OnFrame() override;
  template <class V>
  void Fields(V& v) {
    v("time", time);
    v("rb2d", rb2d);
  }
};

/// Lets `Body` fall when the player car enters (and an opponent too, for Freezer); with
/// DisableLayer the body stops colliding.
class Deblocker_For_Car : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> Body;
  bool DisableLayer = false;

  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("Body", Body);
    v("DisableLayer", DisableLayer);
  }

 protected:
  virtual bool ReactsTo(const engine::SceneObject& other) const;
};

class Freezer : public Deblocker_For_Car {
 protected:
  bool ReactsTo(const engine::SceneObject& other) const override;
};

/// A platform that drops when the player car enters.
class ElevatorObj : public engine::Component {
 public:
  float posY = 0, posX = 0, startY = 0, maxY = 0;
  int32_t speed = 0, valueSpeed = 0;
  bool moveUp = false;
  engine::Ref<engine::Rigidbody2D> rb2d;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("maxY", maxY);
    v("speed", speed);
    v("moveUp", moveUp);
    v("rb2d", rb2d);
  }
};

/// Wakes a list of kinematic bodies when the player car's body or parts enter, then goes.
class AwakePhysIfCar : public engine::Component {
 public:
  std::vector<engine::Ref<engine::Rigidbody2D>> KinematicObjects;

  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("KinematicObjects", KinematicObjects);
  }
};

/// Gives itself a body and pushes it towards -x, again at every wheel that enters.
class Pumper : public engine::Component {
 public:
  float speed = 0;
  engine::Ref<engine::Transform> Target;
  bool activate = false;
  engine::Ref<engine::Rigidbody2D> rb2d;

  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("speed", speed);
    v("Target", Target);
  }

 private:
  void Push();
};

/// Switches its object off when it touches the ground.
class ResetCollider : public engine::Component {
 public:
  void OnContactBegin(const engine::Collision2D& collision) override;
  template <class V>
  void Fields(V&) {}
};

/// Removes its object from the scene when the player car's body or parts enter. Such objects are
/// never ones the activator collects.
class DestroyIfCar : public engine::Component {
 public:
  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V&) {}
};

/// A car wreck that breaks once: its sprite turns to the broken one, its box goes, its effect
/// shows and it crashes. Only a part of the player car breaks it, and unless `OnlyCarDestroy`
/// only at a speed above 5.
class CarDestroy : public engine::Component {
 public:
  engine::Ref<engine::CollectionSprite> Body;
  engine::Ref<engine::Collider2D> Box;
  bool OnlyCarDestroy = false;
  bool isCarDestroyed = false;

  void OnStart() override;
  void OnContactBegin(const engine::Collision2D& collision) override;
  template <class V>
  void Fields(V& v) {
    v("OnlyCarDestroy", OnlyCarDestroy);
  }
};

/// A volcano: every car that touches it sets off a ground explosion beside its parent.
class VulcanoBang : public engine::Component {
 public:
  void OnContactBegin(const engine::Collision2D& collision) override;
  template <class V>
  void Fields(V&) {}
};

/// In the tutorial race only, once: asks the race to show a tutorial step, then goes.
class TutorialTrigger : public engine::Component {
 public:
  TutorialInterface::TutorialType typeTutorialTriger = TutorialInterface::TutorialType::balance;
  bool isShowed = false;

  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("typeTutorialTriger", typeTutorialTriger);
  }
};
