/*
 * Launches a rocket and ends it at its first touch. Go activates the object and hands its
 * transform to the Pool's list for the flight; OnTriggerBegin then checks whether the touched
 * object belongs to the other side, and AddDamage passes the hit to RaceCars before Explosion
 * switches the rocket off. RocketsPool reads that inactive state as free for use.
 */
#include "race/objects/RocketScript.h"

#include "core/Saturating.h"
#include "core/SingleInstance.h"
#include "core/audio/Audio.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"
#include "race/objects/RaceCars.h"
#include "race/pools/Pool.h"
#include "services/gameservices/GameCenterWrapper.h"
#include "race/objects/RocketsPool.h"

ENGINE_REGISTER_COMPONENT(RocketScript);

void RocketScript::Go(engine::Vector2 position, engine::Transform* target, bool enemy) {
  Audio::PlayAsync("car_rocket");
  // Set before the object becomes active, because the touch handling reads it to tell friend from
  // target.
  isEnemy = enemy;
  transform().SetRotation(90);
  object().SetActive(true);
  transform().SetPosition({position.x, position.y, 0});
  // The flight lasts two seconds whatever FlyTime says.
  if (Pool* pool = Pool::instance()) pool->rockets.emplace_back(&transform(), target, p_AngularSpeed, p_Speed, 2.0f);
}

void RocketScript::OnTriggerBegin(engine::Collider2D& other) {
  // One touch ends a rocket; the others of the same step find it gone.
  if (!object().activeSelf()) return;
  engine::SceneObject& hit = other.object();
  // A rocket that meets its own side or the scenery does no damage, but it still explodes.
  if ((hit.CompareTag("CarEnemy") && !isEnemy) || (hit.CompareTag("CarMainChild") && isEnemy)) AddDamage(hit);
  Explosion();
}

void RocketScript::AddDamage(engine::SceneObject& obj) {
  if (isEnemy) {
    RaceCars::DamagePlayerCarOf(obj, p_damage);
    return;
  }
  bool killed = false;
  if (!RaceCars::DamageOpponentOf(obj, p_damage, killed) || !killed) return;
  auto& statistics = ProgressManager::game().statistics;
  statistics.killsByRocket = AddCount(statistics.killsByRocket, 1);
  // Both achievements receive the running total, not the single kill just added.
  GameCenterWrapper::AchievementUpdate(GameCenterWrapper::AchievementType::ROCKETEER, statistics.killsByRocket);
  GameCenterWrapper::AchievementUpdate(GameCenterWrapper::AchievementType::HUNTER, statistics.killsByRocket);
}

void RocketScript::Explosion() {
  Audio::Play("car_explosion");
  Pool::Animate(Pool::Explosion::exp1, transform().position());
  object().SetActive(false);
}
