#pragma once
// A destructible level object (crate, vase, barrel, coffin, and the wheels a dying car throws
// off). It loses health by the speed of the impacts it takes; broken, it throws debris from the
// pool, shows its effect, plays its crash sound, counts as a crashed obstacle when the player car
// touched it, and tells the activator never to bring it back. Health 0 at creation makes it
// indestructible. ObjectGroup marks an object the activator handles as one unit.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "race/pools/Pool.h"

namespace engine {
struct Collision2D;
}

class ObjectActor : public engine::Component {
 public:
  enum class enCollSound : int32_t { none = 0, col_cars, col_metal, col_stone, col_wood };
  enum class enCrashSound : int32_t {
    none = 0,
    crash_barrel,
    crash_bones,
    crash_box,
    crash_box2,
    crash_brick,
    crash_car1,
    crash_car2,
    crash_car3,
    crash_coffin,
    crash_glass,
    crash_ice,
    crash_ice2,
    crash_stone,
    crash_wood,
    game_egg,
  };

  int32_t Health = 1000;
  bool _immortal = false;
  bool isCrushCheck = false;
  enCollSound CollisionSound = enCollSound::none;
  enCrashSound CrashSound = enCrashSound::none;
  Pool::Scraps scrap = Pool::Scraps::none;
  int32_t amountScraps = 8;
  Pool::Explosion explosion = Pool::Explosion::none;
  /// Above 0: the object asks for a ground shadow of this size when it is made.
  float ShadowSize = 0;
  bool isMain = false;

  /// Damage as from a hit of speed `magnitude`, without the sound.
  void OnHit(float magnitude, bool isMain);
  /// Breaks when no health is left.
  void HealthCheck(bool isMain);
  void ObjectDestroy(bool isMain);
  static void SetSoudnColl(enCollSound sound);
  static void SetSoudnExp(enCrashSound sound);

  void OnCreate() override;
  void OnContactBegin(const engine::Collision2D& collision) override;

  template <class V>
  void Fields(V& v) {
    v("Health", Health);
    v("isCrushCheck", isCrushCheck);
    v("CollisionSound", CollisionSound);
    v("CrashSound", CrashSound);
    v("scrap", scrap);
    v("amountScraps", amountScraps);
    v("explosion", explosion);
    v("ShadowSize", ShadowSize);
  }

 private:
  bool broken_ = false;
};

ENGINE_ENUM(ObjectActor::enCollSound, none, col_cars, col_metal, col_stone, col_wood);
ENGINE_ENUM(ObjectActor::enCrashSound, none, crash_barrel, crash_bones, crash_box, crash_box2, crash_brick, crash_car1,
            crash_car2, crash_car3, crash_coffin, crash_glass, crash_ice, crash_ice2, crash_stone, crash_wood, game_egg);
