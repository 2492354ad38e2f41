/*
 * Maps effect and debris kinds to pool keys, shows them through the scene's pool, and flies the
 * rockets. The static entry points resolve a key, find the pool through instance() and take an
 * object from PoolBase. Rocket flight is split in two: RocketChecker computes each rocket's
 * heading and step once a frame, and RocketsUpdate applies them on physics steps. Both work on
 * `rockets`, while the smoke puffs that RocketChecker adds to `lst` are aged and handed back by
 * SmokeChecker.
 */
#include "race/pools/Pool.h"

#include <algorithm>
#include <cmath>

#include "core/SingleInstance.h"
#include "core/audio/Audio.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/CollectionSprite.h"
#include "race/GameRandom.h"
#include "race/objects/RaceCars.h"
#include "race/pools/ScrapCommonLogic.h"

ENGINE_REGISTER_COMPONENT(Pool);

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector2;
using engine::Vector3;

namespace {

constinit SceneInstance<Pool> theInstance;

std::string& DefaultLayer() {
  static std::string layer = "Particles";
  return layer;
}

// A rocket's step grows as 2 / its life left; near the end that would carry it several metres a
// step, through the ground, so the growth stops at a quarter second left.
constexpr float kMinLifeForSpeed = 0.25f;

}  // namespace

Pool* Pool::instance() {
  if (Pool* alive = theInstance.get()) return alive;
  // Found afresh in this scene: its stored copies join the map once.
  Pool* found = theInstance.Find();
  // LoadPool appends to the lists, so it runs only on the path that has just found the pool; a
  // second run would enter every copy twice.
  if (found) found->LoadPool();
  return found;
}

// Passing null releases the current pool, if there is one.
void Pool::SetInstance(Pool* pool) {
  if (pool) theInstance.Take(*pool);
  else if (Pool* current = theInstance.get()) theInstance.Release(*current);
}

const std::string& Pool::defaultLayer() { return DefaultLayer(); }
void Pool::SetDefaultLayer(std::string layer) { DefaultLayer() = std::move(layer); }

std::optional<std::string> Pool::name(Explosion kind) {
  // There is no default case: `none`, or a stored number that matches no enumerator, falls out of
  // the switch to the log line and nullopt.
  switch (kind) {
    case Explosion::exp1: return "CarExplodion";
    case Explosion::exp2: return "TurboParticle";
    case Explosion::exp3: return "HealthParticle";
    case Explosion::exp4: return "RocketParticle";
    case Explosion::smoke_03: return "Smoke_03";
    case Explosion::skull: return "Skull";
    case Explosion::vulcano: return "GroundExplosion";
    case Explosion::expl1: return "Explosion_01";
    case Explosion::expl2: return "Explosion_02";
    case Explosion::expl3: return "Explosion_03";
    case Explosion::expl4: return "Explosion_04";
    case Explosion::expl5: return "Explosion_05";
    case Explosion::expl6: return "Explosion_06";
    case Explosion::expl7: return "Explosion_07";
    case Explosion::exp8: return "Explosion_08";
    case Explosion::exp9: return "Explosion_09";
    case Explosion::none: break;
  }
  engine::Log::Info("invalid name!");
  return std::nullopt;
}

std::optional<std::string> Pool::name(Scraps kind) {
  // These strings are the keys GetObject looks up, so each must match the name its copies are
  // pooled under, or nothing is shown.
  switch (kind) {
    case Scraps::w1_brick: return "world1_scrap_brick";
    case Scraps::w1_vase1: return "world1_scrap_vase1";
    case Scraps::w1_vase2: return "world1_scrap_vase2";
    case Scraps::w1_wheel: return "world1_scrap_wheel";
    case Scraps::w2_box1: return "world2_scrap_box1";
    case Scraps::w2_box2: return "world2_scrap_box2";
    case Scraps::w2_stone: return "world2_scrap_stone";
    case Scraps::w3_barrel_blue: return "world3_scrap_barrel_blue";
    case Scraps::w3_barrel_green: return "world3_scrap_barrel_green";
    case Scraps::w3_barrel_brown: return "world3_scrap_barrel_brown";
    case Scraps::w3_icicle: return "world3_scrap_icicle";
    case Scraps::w3_snow: return "world3_scrap_snow";
    case Scraps::w4_coffin1: return "world4_scrap_coffin1";
    case Scraps::w4_coffin2: return "world4_scrap_coffin2";
    case Scraps::w4_coffin3: return "world4_scrap_coffin3";
    case Scraps::w4_stone: return "world4_scrap_stone";
    case Scraps::scrap1: return "dirt_01";
    case Scraps::scrap2: return "effect1_4";
    case Scraps::scrap3: return "Spark";
    case Scraps::scrap4: return "effect3_2";
    case Scraps::scrap5: return "Sprite0";
    case Scraps::scrap6: return "playrturbo";
    case Scraps::scrap7: return "enemyturbo";
    case Scraps::scrap8: return "dragonturbo";
    case Scraps::w4_egg: return "world4_scrap_egg";
    case Scraps::body: return "world4_scrap_body";
    case Scraps::xu3: return "world2_scrap_box5";
    case Scraps::xu4: return "world2_scrap_box6";
    case Scraps::scrap9: return "world2_scrap_box3";
    case Scraps::scrap10: return "world2_scrap_box4";
    case Scraps::gas_leak: return "gas_leak";
    case Scraps::w6_mill: return "world6_scrap_mill";
    case Scraps::enemyTurbo1: return "enemyturbo_loc_1_enemy";
    case Scraps::enemyTurbo1Boss: return "enemyturbo_loc_1_enemy_boss";
    case Scraps::enemyTurbo2: return "enemyturbo_loc_2_enemy";
    case Scraps::enemyTurbo2Boss: return "enemyturbo_loc_2_enemy_boss";
    case Scraps::enemyTurbo3: return "enemyturbo_loc_3_enemy";
    case Scraps::enemyTurbo3Boss: return "enemyturbo_loc_3_enemy_boss";
    case Scraps::enemyTurbo4: return "enemyturbo_loc_4_enemy";
    case Scraps::enemyTurbo4Boss: return "enemyturbo_loc_4_enemy_boss";
    case Scraps::enemyTurbo5: return "enemyturbo_loc_5_enemy";
    case Scraps::none: break;
  }
  engine::Log::Info("invalid name!");
  return std::nullopt;
}

SceneObject* Pool::Animate(Explosion kind, Vector3 position, const std::string&) {
  // The name is resolved before the pool is tested, so an invalid kind is logged even in a scene
  // without a pool.
  std::optional<std::string> key = name(kind);
  Pool* pool = instance();
  if (!key || !pool) return nullptr;
  return pool->spawnAtPoint(*key, position);
}

SceneObject* Pool::Animate(Explosion kind, Transform* follow, const std::string&) {
  std::optional<std::string> key = name(kind);
  Pool* pool = instance();
  if (!key || !pool) return nullptr;
  return pool->spawnAtPoint(*key, follow);
}

SceneObject* Pool::Scrap(Scraps kind, Vector2 startPosition, float angle, float force, float lifeTime, bool rotate,
                         float gravity, const std::string&) {
  std::optional<std::string> key = name(kind);
  Pool* pool = instance();
  if (!key || !pool) return nullptr;
  // GetObject returns the piece still inactive; its placing and flight are left to
  // ScrapCommonLogic.
  SceneObject* piece = pool->GetObject(*key);
  if (!piece) return nullptr;
  return ScrapCommonLogic::instance().animateScrap(piece, startPosition, angle, force, lifeTime, rotate, gravity);
}

SceneObject* Pool::ScrapDirt(Scraps, Vector2 startPosition, float angle, float force, float lifeTime, bool,
                             float gravity, const std::string& layer) {
  // The kind and rotate arguments are ignored: dirt is `scrap1`, unrotated, with a flight time of
  // 2. The caller's `lifeTime` governs only the fade and growth in DirtMove.
  SceneObject* dirt = Scrap(Scraps::scrap1, startPosition, angle, force, 2, false, gravity, layer);
  if (Pool* pool = instance()) pool->StartRoutine(pool->DirtMove(dirt, lifeTime));
  return dirt;
}

// Takes a Ref because the routine outlives the call and the piece may be gone by a later frame. A
// null piece, as when Scrap found none, ends it at once.
engine::Routine Pool::DirtMove(Ref<SceneObject> dirt, float lifeTime) {
  if (!dirt) co_return;
  Ref<engine::CollectionSprite> sprite = dirt->GetComponentInChildren<engine::CollectionSprite>(true);
  if (!sprite) co_return;
  // A reused piece still carries the size and alpha its last run left, so both are set again
  // before the fade starts.
  sprite->SetScale({2.5f, 2.5f, 1});
  engine::Color color = sprite->color();
  switch (ProgressManager::levels().active_pack) {
    case 1: color = engine::Color::FromBytes(214, 116, 75); break;
    case 2: color = engine::Color::FromBytes(130, 2, 2); break;
    case 3: color = engine::Color::White(); break;
    case 4: color = engine::Color::FromBytes(46, 112, 79); break;
    // Other packs keep the colour the sprite already has.
    default: break;
  }
  color.a = 1;
  sprite->SetColor(color);
  const float start = engine::Time::realtimeSinceStartup();
  for (;;) {
    co_await engine::NextFrame{};
    // Frames with game time stopped change nothing, yet the real-time clock behind `e` runs on, so
    // a pause uses up part of `lifeTime`.
    if (engine::Time::deltaTime() == 0) continue;
    engine::CollectionSprite* s = sprite.get();
    if (!s) co_return;
    const float e = engine::Time::realtimeSinceStartup() - start;
    if (e >= lifeTime) co_return;
    engine::Color c = s->color();
    // The change per frame grows with age: halfway through `lifeTime`, a frame takes 0.025 off the
    // alpha and adds about 0.17 to the scale. Being per frame, the total depends on the frame
    // rate.
    c.a -= e / lifeTime / 20;
    s->SetColor(c);
    const float scale = s->scale().x + e / lifeTime / 3;
    s->SetScale({scale, scale, scale});
  }
}

// ---------------------------------------------------------------- rockets

Pool::FlyingRocket::FlyingRocket(Transform* rocket, Transform* target, float angularSpeed_, float speed_, float life)
    : transform(rocket),
      root(rocket ? rocket->rotation() : 0),
      transformTarget(target),
      lifeTime(life),
      angularSpeed(angularSpeed_),
      speed(speed_) {}

// Puffs are pooled, and SmokeChecker leaves them faded and enlarged, so colour and scale start
// afresh here.
Pool::RocketSmoke::RocketSmoke(Transform* puff) : smoke(puff) {
  if (!puff) return;
  sprite = puff->object().GetComponentInChildren<engine::CollectionSprite>(true);
  if (engine::CollectionSprite* s = sprite.get()) {
    s->SetColor(engine::Color::White());
    s->SetScale({1, 1, 1});
  }
}

// The routine loops without end, so it must be started once; a second one would move each rocket
// twice per physics step.
void Pool::OnStart() { StartRoutine(RocketsUpdate()); }

void Pool::OnFrame() {
  // Rockets go first, so a puff made this frame already ages and fades in the SmokeChecker call
  // that follows.
  RocketChecker();
  SmokeChecker();
}

void Pool::RocketChecker() {
  const float dt = engine::Time::deltaTime();
  // The index advances only at the end of the body, because an erase moves the next rocket into
  // slot `i`.
  for (size_t i = 0; i < rockets.size();) {
    rocket = &rockets[i];
    FlyingRocket& r = *rocket;
    Transform* flying = r.transform.get();
    // A rocket destroyed or switched off elsewhere is dropped quietly, with no sound or explosion.
    if (!flying || !flying->object().activeSelf()) {
      rockets.erase(rockets.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    r.lifeTime -= dt;
    if (r.lifeTime <= 0) {
      Audio::Play("car_explosion");
      Animate(Explosion::exp1, flying->position());
      // `r` refers into the vector and must not be used after this erase. `flying` points to the
      // rocket's Transform, not to the list entry, so it can still be switched off below.
      rockets.erase(rockets.begin() + static_cast<std::ptrdiff_t>(i));
      flying->object().SetActive(false);
      continue;
    }
    if (!r.transformTarget) r.transformTarget = RaceCars::PlayerWeaponTarget();
    Transform* target = r.transformTarget.get();
    // With no active target the rocket aims at a point offset by `farPos` from itself, 25 to the
    // right and 5 down, and so keeps flying.
    Vector3 aim = target && target->object().activeInHierarchy() ? target->position() : flying->position() + farPos;
    vectorToTarget = aim - flying->position();
    // Converts radians to degrees, the unit of `root`; an offset of (1, 1) gives 45.
    const float wanted = std::atan2(vectorToTarget.y, vectorToTarget.x) * 57.29578f;
    // The share of the remaining angle closed this frame. With dt 0.02 and angularSpeed 5 it is
    // 0.1, so a 40 degree gap shrinks by 4; the cap at 1 prevents turning past the target on a
    // long frame.
    const float t = std::min(dt * r.angularSpeed, 1.0f);
    r.root += engine::Mathf::DeltaAngle(r.root, wanted) * std::max(t, 0.0f);
    // Read from the transform, not from `root`: a new heading affects the direction of travel only
    // after RocketsUpdate has applied the rotation.
    const Vector2 facing = flying->right();
    // The factor is 1 with two seconds left, 4 with half a second, and stays at 8 from a quarter
    // second down.
    const float speedUp = 2 / std::max(r.lifeTime, kMinLifeForSpeed);
    // This is the displacement for one physics step, hence fixedDeltaTime inside a frame method;
    // RocketsUpdate adds it unscaled on each step.
    r.pos = Vector3(facing * (r.speed * engine::Time::fixedDeltaTime() * speedUp), 0);
    // While time stands still nothing ages, so a puff per frame would pile up without end.
    if (dt > 0) {
      part = GetObject("effect3_2");
      if (SceneObject* puff = part.get()) {
        smokeRand = {GameRandom::Range(-0.4f, 0.4f), GameRandom::Range(-0.4f, 0.4f), 0};
        puff->transform().SetPosition(flying->position() + smokeRand);
        ResetPooledMotion(*puff);
        // Activation also marks the puff as taken; left inactive, the next GetObject call could
        // return the same object for another rocket.
        puff->SetActive(true);
        lst.emplace_back(&puff->transform());
      }
    }
    ++i;
  }
  // The list may move its entries: no rocket stays in work between frames.
  rocket = nullptr;
}

engine::Routine Pool::RocketsUpdate() {
  for (;;) {
    co_await engine::NextPhysicsStep{};
    // The loop never suspends inside, so frame code cannot add or erase rockets while it holds
    // references into the vector.
    for (FlyingRocket& r : rockets) {
      Transform* rocket = r.transform.get();
      if (!rocket || !rocket->object().activeSelf()) continue;
      rocket->SetPosition(rocket->position() + r.pos);
      rocket->SetRotation(r.root);
      Transform* target = r.transformTarget.get();
      // A target without "Car_Player" in its name is exchanged for the player's weapon target;
      // steering picks it up in the next RocketChecker pass.
      if (target && target->object().name().find("Car_Player") == std::string::npos)
        r.transformTarget = RaceCars::PlayerWeaponTarget();
    }
  }
}

void Pool::SmokeChecker() {
  const float dt = engine::Time::deltaTime();
  for (size_t i = 0; i < lst.size();) {
    RocketSmoke& puff = lst[i];
    puff.lifeTime -= dt;
    if (engine::CollectionSprite* s = puff.sprite.get()) {
      engine::Color c = s->color();
      // Fade and growth go by frame, not by time: over the half-second life at 60 frames a second,
      // alpha falls to about 0.21 and the scale grows from 1 to about 5.5.
      c.a *= 0.95f;
      s->SetColor({1, 1, 1, c.a});
      Vector3 scale = s->scale();
      s->SetScale({scale.x + 0.15f, scale.y + 0.15f, scale.z});
    }
    if (puff.lifeTime <= 0) {
      // Switching the puff off is what returns it to the pool, since GetObject hands out inactive
      // objects.
      if (Transform* t = puff.smoke.get()) t->object().SetActive(false);
      lst.erase(lst.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    ++i;
  }
}
