#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"

namespace engine {
class Collider2D;
class CollectionSprite;
struct Collision2D;
}  // namespace engine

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
