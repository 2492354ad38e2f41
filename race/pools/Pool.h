#pragma once
// The race scene's pool of effects, debris and small sprites, and the flight of every rocket.
//
//   Pool::Animate(Pool::Explosion::exp1, car.position());             // an effect at a point
//   Pool::Animate(Pool::Explosion::exp3, &car.transform());           // one that follows the car
//   Pool::Scrap(Pool::Scraps::scrap3, at, angle, 5, 2, true, 0.1f);   // a spark flies off
//
// The race scene holds one Pool with its copies stored in the scene (`ClassObjects`, under groups
// at the world origin); the first use of `instance` in a scene finds it and loads them. Effects
// switch themselves off when their particles die; debris when its flight ends. With no pool in
// the scene every entry point shows nothing and answers nullptr.
//
// Rockets in flight are registered by RocketScript::Go: each frame the pool steers them towards
// their target and leaves smoke puffs (key "effect3_2"), each physics step it moves them, and it
// blows them up when their two seconds are over. Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "race/pools/PoolBase.h"

namespace engine {
class CollectionSprite;
}

class Pool : public PoolBase {
 public:
  /// Effect kinds; the numbers are stored in level content.
  enum class Explosion : int32_t {
    none = 0,
    exp1 = 1,
    exp2 = 2,
    exp3 = 3,
    exp4 = 4,
    smoke_03 = 5,
    skull = 6,
    vulcano = 7,
    expl1 = 8,
    expl2 = 9,
    expl3 = 10,
    expl4 = 11,
    expl5 = 12,
    expl6 = 13,
    expl7 = 14,
    exp8 = 15,
    exp9 = 16,
  };

  /// Debris and small-sprite kinds, grouped by location in the hundreds; stored in level content.
  enum class Scraps : int32_t {
    none = 0,
    w1_brick = 101,
    w1_vase1 = 102,
    w1_vase2 = 103,
    w1_wheel = 104,
    w2_box1 = 201,
    w2_box2 = 202,
    w2_stone = 203,
    w3_barrel_blue = 301,
    w3_barrel_green = 302,
    w3_barrel_brown = 303,
    w3_icicle = 304,
    w3_snow = 305,
    w4_coffin1 = 401,
    w4_coffin2 = 402,
    w4_coffin3 = 403,
    w4_stone = 404,
    scrap1 = 405,
    scrap2 = 406,
    scrap3 = 407,
    scrap4 = 408,
    scrap5 = 409,
    scrap6 = 410,
    scrap7 = 411,
    scrap8 = 412,
    w4_egg = 413,
    body = 414,
    xu3 = 417,
    xu4 = 418,
    scrap9 = 450,
    scrap10 = 451,
    gas_leak = 452,
    w6_mill = 453,
    enemyTurbo1 = 501,
    enemyTurbo1Boss = 502,
    enemyTurbo2 = 503,
    enemyTurbo2Boss = 504,
    enemyTurbo3 = 505,
    enemyTurbo3Boss = 506,
    enemyTurbo4 = 507,
    enemyTurbo4Boss = 508,
    enemyTurbo5 = 509,
  };

  /// A rocket in flight: steered each frame (`root`, `pos`), moved each physics step.
  struct FlyingRocket {
    FlyingRocket(engine::Transform* rocket, engine::Transform* target, float angularSpeed, float speed, float life);
    engine::Ref<engine::Transform> transform;
    float root = 0;  // degrees about z
    engine::Vector3 pos{};
    engine::Ref<engine::Transform> transformTarget;
    float lifeTime = 0;
    float angularSpeed = 0;
    float speed = 0;
  };

  /// A smoke puff behind a rocket; it fades and grows for half a second of game time.
  struct RocketSmoke {
    explicit RocketSmoke(engine::Transform* puff);
    float lifeTime = 0.5f;
    engine::Ref<engine::Transform> smoke;
    engine::Ref<engine::CollectionSprite> sprite;
  };

  /// The most debris pieces of one kind the pool puts in play at once: one break throws at most
  /// this many, whatever its content asks.
  static constexpr int kMostScraps = 64;

  /// The race scene's pool, found (and its stored copies loaded) on first use in a scene.
  static Pool* instance();
  static void SetInstance(Pool* pool);
  static const std::string& defaultLayer();
  static void SetDefaultLayer(std::string layer);
  static void Init() {}

  /// The template name of a kind; nullopt (and "invalid name!" in the log) outside the tables.
  static std::optional<std::string> name(Explosion kind);
  static std::optional<std::string> name(Scraps kind);

  /// Shows an effect at a point, or following a transform; nullptr when nothing is shown. The
  /// layer is not used.
  static engine::SceneObject* Animate(Explosion kind, engine::Vector3 position, const std::string& layer = "Particles");
  static engine::SceneObject* Animate(Explosion kind, engine::Transform* follow, const std::string& layer = "Particles");

  /// Throws one debris piece of the kind from a world point; nullptr when the pool has none.
  static engine::SceneObject* Scrap(Scraps kind, engine::Vector2 startPosition, float angle, float force, float lifeTime,
                                    bool rotate, float gravity, const std::string& layer = "Particles");
  /// Throws a dirt clod coloured by the active pack that fades and grows over `lifeTime` real seconds.
  static engine::SceneObject* ScrapDirt(Scraps kind, engine::Vector2 startPosition, float angle, float force,
                                        float lifeTime, bool rotate, float gravity, const std::string& layer = "Particles");
  engine::Routine DirtMove(engine::Ref<engine::SceneObject> dirt, float lifeTime);

  /// The rockets in flight and the smoke puffs alive.
  std::vector<FlyingRocket> rockets;
  std::vector<RocketSmoke> lst;
  engine::Vector3 vectorToTarget{};
  /// The rocket and the smoke puff in work while the rockets are steered.
  FlyingRocket* rocket = nullptr;
  engine::Ref<engine::SceneObject> part;
  engine::Vector3 farPos{25, -5, 0};
  engine::Vector3 smokeRand{};

  void OnStart() override;
  void OnFrame() override;

 private:
  void RocketChecker();
  void SmokeChecker();
  engine::Routine RocketsUpdate();
};

ENGINE_ENUM_VALUES(Pool::Explosion, {Pool::Explosion::none, "none"}, {Pool::Explosion::exp1, "exp1"},
                   {Pool::Explosion::exp2, "exp2"}, {Pool::Explosion::exp3, "exp3"}, {Pool::Explosion::exp4, "exp4"},
                   {Pool::Explosion::smoke_03, "smoke_03"}, {Pool::Explosion::skull, "skull"},
                   {Pool::Explosion::vulcano, "vulcano"}, {Pool::Explosion::expl1, "expl1"},
                   {Pool::Explosion::expl2, "expl2"}, {Pool::Explosion::expl3, "expl3"},
                   {Pool::Explosion::expl4, "expl4"}, {Pool::Explosion::expl5, "expl5"},
                   {Pool::Explosion::expl6, "expl6"}, {Pool::Explosion::expl7, "expl7"},
                   {Pool::Explosion::exp8, "exp8"}, {Pool::Explosion::exp9, "exp9"});

ENGINE_ENUM_VALUES(Pool::Scraps, {Pool::Scraps::none, "none"}, {Pool::Scraps::w1_brick, "w1_brick"},
                   {Pool::Scraps::w1_vase1, "w1_vase1"}, {Pool::Scraps::w1_vase2, "w1_vase2"},
                   {Pool::Scraps::w1_wheel, "w1_wheel"}, {Pool::Scraps::w2_box1, "w2_box1"},
                   {Pool::Scraps::w2_box2, "w2_box2"}, {Pool::Scraps::w2_stone, "w2_stone"},
                   {Pool::Scraps::w3_barrel_blue, "w3_barrel_blue"}, {Pool::Scraps::w3_barrel_green, "w3_barrel_green"},
                   {Pool::Scraps::w3_barrel_brown, "w3_barrel_brown"}, {Pool::Scraps::w3_icicle, "w3_icicle"},
                   {Pool::Scraps::w3_snow, "w3_snow"}, {Pool::Scraps::w4_coffin1, "w4_coffin1"},
                   {Pool::Scraps::w4_coffin2, "w4_coffin2"}, {Pool::Scraps::w4_coffin3, "w4_coffin3"},
                   {Pool::Scraps::w4_stone, "w4_stone"}, {Pool::Scraps::scrap1, "scrap1"},
                   {Pool::Scraps::scrap2, "scrap2"}, {Pool::Scraps::scrap3, "scrap3"}, {Pool::Scraps::scrap4, "scrap4"},
                   {Pool::Scraps::scrap5, "scrap5"}, {Pool::Scraps::scrap6, "scrap6"}, {Pool::Scraps::scrap7, "scrap7"},
                   {Pool::Scraps::scrap8, "scrap8"}, {Pool::Scraps::w4_egg, "w4_egg"}, {Pool::Scraps::body, "body"},
                   {Pool::Scraps::xu3, "xu3"}, {Pool::Scraps::xu4, "xu4"}, {Pool::Scraps::scrap9, "scrap9"},
                   {Pool::Scraps::scrap10, "scrap10"}, {Pool::Scraps::gas_leak, "gas_leak"},
                   {Pool::Scraps::w6_mill, "w6_mill"}, {Pool::Scraps::enemyTurbo1, "enemyTurbo1"},
                   {Pool::Scraps::enemyTurbo1Boss, "enemyTurbo1Boss"}, {Pool::Scraps::enemyTurbo2, "enemyTurbo2"},
                   {Pool::Scraps::enemyTurbo2Boss, "enemyTurbo2Boss"}, {Pool::Scraps::enemyTurbo3, "enemyTurbo3"},
                   {Pool::Scraps::enemyTurbo3Boss, "enemyTurbo3Boss"}, {Pool::Scraps::enemyTurbo4, "enemyTurbo4"},
                   {Pool::Scraps::enemyTurbo4Boss, "enemyTurbo4Boss"}, {Pool::Scraps::enemyTurbo5, "enemyTurbo5"});
