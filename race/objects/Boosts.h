#pragma once
// Pick-ups along the track: coins, health, nitro and rockets. A part of the player car (tag
// "CarMainChild") driving through one switches its trigger off and, once the race has started,
// hands kind and amount to the race, which applies it and hides the pick-up for good. Touched
// before the start, a pick-up is lost: its trigger is off and nothing is applied.
//
// BoostsPool places pick-ups made by code (the nitro a flip earns), reusing an inactive one of the
// kind before it makes another from the templates "Coin", "Health", "Nitro" and "Rocket".
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
}

class Boosts : public engine::Component {
 public:
  enum class enBoost : int32_t { Coin = 0, Health = 1, Nitro = 2, Rocket = 3 };

  /// Every pick-up casts a ground shadow of this size.
  static constexpr float kShadowSize = 0.75f;

  enBoost BoostType = enBoost::Coin;
  float Cost = 0;

  /// Switches the trigger off and, while the race runs, applies the pick-up.
  void Activate();

  /// Asks the ground-shadow pool for its shadow.
  void OnStart() override;
  void OnTriggerBegin(engine::Collider2D& other) override;

  template <class V>
  void Fields(V& v) {
    v("BoostType", BoostType);
    v("Cost", Cost);
  }
};

ENGINE_ENUM(Boosts::enBoost, Coin, Health, Nitro, Rocket);

class BoostsPool {
 public:
  /// Places a pick-up of the kind at a point: an inactive one made before, else a new one.
  static void AddBoost(Boosts::enBoost Type, float cost, bool StartActive, engine::Vector2 startpos);
  /// Sets up one pick-up: placed, costed, active exactly when `StartActive` (and then applied at
  /// once); a cost of 0 or less leaves it inactive.
  static void CurrectBoost(engine::SceneObject& boost, float cost, bool StartActive, engine::Vector2 startpos);
  /// Makes a new pick-up of the kind from its template; nothing for a value outside the kinds.
  static void Create(Boosts::enBoost Type, float cost, bool StartActive, engine::Vector2 startpos);

  /// The pick-ups made for each kind, for the whole run; entries gone with their scene are passed over.
  static std::map<Boosts::enBoost, std::vector<engine::Ref<engine::SceneObject>>>& BoostDict();
};
