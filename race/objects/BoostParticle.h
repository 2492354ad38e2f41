#pragma once
// Groups of sprites that fade in and out while drifting (the sparkle of a pick-up being taken):
// each time it is switched on, every sprite fades in by 0.08 a frame and out again, those of
// Effect_2 and Effect_3_1 drift up, those of Effect_3_2 down; once none is left, the object
// switches itself off.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class CollectionSprite;
}

class BoostParticle : public engine::Component {
 public:
  std::vector<engine::Ref<engine::CollectionSprite>> Effect_1;
  std::vector<engine::Ref<engine::CollectionSprite>> Effect_2;
  std::vector<engine::Ref<engine::CollectionSprite>> Effect_3_1;
  std::vector<engine::Ref<engine::CollectionSprite>> Effect_3_2;

  void OnEnable() override;

  template <class V>
  void Fields(V& v) {
    v("Effect_1", Effect_1);
    v("Effect_2", Effect_2);
    v("Effect_3_1", Effect_3_1);
    v("Effect_3_2", Effect_3_2);
  }

 private:
  engine::Routine Fade(engine::Ref<engine::CollectionSprite> sprite);
  engine::Routine Drift(engine::Ref<engine::CollectionSprite> sprite, float perFrame);
  engine::Routine Watch();
};
