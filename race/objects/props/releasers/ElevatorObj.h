/*
 * Pairs a trigger with the body it frees: Fields supplies the settings, OnStart derives the
 * starting values from them and the transform, and an entry acts on the body.
 */
#pragma once

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

/// A platform that drops when the player car enters.
class ElevatorObj : public engine::Component {
 public:
  float posY = 0, posX = 0, startY = 0, maxY = 0;
  int32_t speed = 0, valueSpeed = 0;
  bool moveUp = false;
  // May be empty; an entry then changes nothing.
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
