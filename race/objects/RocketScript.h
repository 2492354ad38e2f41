#pragma once
// A pooled rocket. Go launches it: the race pool then steers and moves it (Pool.h) and blows it
// up after two seconds. Any touch ends it: a player's rocket that meets an opponent ("CarEnemy"),
// or an opponent's rocket that meets the player car ("CarMainChild"), takes `_damage` from that
// car first. A player's rocket counts a rocket kill when its hit takes the opponent's health from
// above 0 to 0 or below, so two rockets of one volley never count one opponent twice.
//
// RocketsPool is a stand-alone store of rockets with the weapon's settings; nothing in the game
// uses it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "race/objects/IItemBase.h"

namespace engine {
class Collider2D;
class CollectionSprite;
class Rigidbody2D;
}  // namespace engine

class RocketScript : public engine::Component, public IItemBase {
 public:
  engine::Transform& transform() const override { return Component::transform(); }
  /// Setting the transform does nothing: a rocket is its own object.
  void SetTransform(engine::Transform*) override {}
  float FlyTime() const override { return p_FlyTime; }
  void SetFlyTime(float value) override { p_FlyTime = value; }
  float AngularSpeed() const override { return p_AngularSpeed; }
  void SetAngularSpeed(float value) override { p_AngularSpeed = value; }
  float Speed() const override { return p_Speed; }
  void SetSpeed(float value) override { p_Speed = value; }
  float _damage() const override { return p_damage; }
  void Set_damage(float value) override { p_damage = value; }
  void Go(engine::Vector2 position, engine::Transform* target, bool isEnemy) override;

  /// Takes `_damage` from the car `obj` belongs to, when it is a car of the other side.
  void AddDamage(engine::SceneObject& obj);
  /// The blast: a sound, the pooled effect and the rocket back in its owner's storage.
  void Explosion();

  void OnTriggerBegin(engine::Collider2D& other) override;

  engine::Ref<engine::Transform> SmokeTransform;
  bool isEnemy = false;

  template <class V>
  void Fields(V& v) {
    v("SmokeTransform", SmokeTransform);
    v("FlyTime", p_FlyTime);
    v("AngularSpeed", p_AngularSpeed);
    v("Speed", p_Speed);
    v("_damage", p_damage);
  }

 private:
  float p_FlyTime = 2;
  float p_AngularSpeed = 1;
  float p_Speed = 10;
  float p_damage = 50;
};
