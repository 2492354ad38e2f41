#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"

/// Sits on a colliding part of a car and reports each hit on it as damage (negative) to the part
/// of its index; the kinds of car differ only in how much damage a hit's speed makes.
class CarDamageReporter : public engine::Component {
 public:
  using ElementDamageDelegate = engine::Event<uint8_t, float>;
  using CollisDelegate = engine::Event<const engine::Collision2D&, bool>;

  bool _isInit = false;
  /// The part reported; 255 for the hull, whose damage spreads over every part.
  uint8_t _index = 0;
  ElementDamageDelegate ElementDamageEvent;
  CollisDelegate CollisEvent;

  void Init(uint8_t i) {
    _index = i;
    _isInit = true;
  }
  void OnContactBegin(const engine::Collision2D& collision) final;

  template <class V>
  void Fields(V& v) {
    v("_index", _index);
  }

 protected:
  /// The damage (positive) of a hit at `speed` metres per second.
  virtual float HitDamage(float speed) const = 0;
};
