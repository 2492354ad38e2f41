/*
 * Starts one fade for every sprite, a drift for those in the moving groups, and a single watcher
 * for the whole object. The routines share no variables: Fade switches its sprite off, and that
 * inactive state is what ends Drift and what Watch looks for.
 */
#include "race/objects/BoostParticle.h"

#include "engine/core/Registry.h"
#include "engine/core/Transform.h"
#include "engine/render/CollectionSprite.h"
#include "race/GameRandom.h"

ENGINE_REGISTER_COMPONENT(BoostParticle);

using engine::CollectionSprite;
using engine::Ref;

namespace {
void SetAlpha(CollectionSprite& sprite, float alpha) {
  engine::Color c = sprite.color();
  c.a = alpha;
  sprite.SetColor(c);
}
}  // namespace

void BoostParticle::OnEnable() {
  auto start = [&](const std::vector<Ref<CollectionSprite>>& list, float drift, bool jitter) {
    for (const auto& ref : list) {
      CollectionSprite* sprite = ref.get();
      if (!sprite) continue;
      // The previous play left the sprite switched off, and Drift and Watch both take an inactive
      // sprite as finished.
      sprite->object().SetActive(true);
      SetAlpha(*sprite, 0);
      StartRoutine(Fade(ref));
      if (drift == 0) continue;
      // Undoes the last play's drift in x and y; z is kept. Effect_1 never moves and so skips
      // this.
      sprite->transform().SetLocalPosition({0, 0, sprite->transform().localPosition().z});
      if (jitter)
        sprite->transform().Translate({static_cast<float>(GameRandom::Range(-1, 1)),
                                       static_cast<float>(GameRandom::Range(-1, 1)), 0});
      StartRoutine(Drift(ref, drift));
    }
  };
  start(Effect_1, 0, false);
  start(Effect_2, 0.13f, true);
  start(Effect_3_1, 0.13f, false);
  start(Effect_3_2, -0.13f, false);
  StartRoutine(Watch());
}

engine::Routine BoostParticle::Fade(Ref<CollectionSprite> sprite) {
  // One step a frame, the first at once: the 13th reaches full alpha, the 26th none, the 27th
  // switches the sprite off. The small margin keeps float sums from adding a step.
  float alpha = 0;
  do {
    if (!sprite) co_return;
    alpha += 0.08f;
    SetAlpha(*sprite, alpha);
    co_await engine::NextFrame{};
  } while (alpha < 1 - 1e-4f);
  // The rise ends at 13 × 0.08 = 1.04, so the fall takes 13 steps as well.
  do {
    if (!sprite) co_return;
    alpha -= 0.08f;
    SetAlpha(*sprite, alpha);
    co_await engine::NextFrame{};
  } while (alpha > 1e-4f);
  if (sprite) sprite->object().SetActive(false);
}

engine::Routine BoostParticle::Drift(Ref<CollectionSprite> sprite, float perFrame) {
  for (;;) {
    co_await engine::NextFrame{};
    CollectionSprite* s = sprite.get();
    if (!s || !s->object().activeSelf()) co_return;
    // A step per frame, not per second: 25 frames at 0.13 carry the sprite 3.25 units.
    s->transform().Translate({0, perFrame, 0});
  }
}

engine::Routine BoostParticle::Watch() {
  for (;;) {
    co_await engine::NextFrame{};
    bool any = false;
    // Only direct children count, and one that stays active keeps the whole object on.
    for (engine::Transform* child : transform().children()) any = any || child->object().activeSelf();
    if (!any) {
      object().SetActive(false);
      co_return;
    }
  }
}
