/*
 * Flies scene objects along falling paths until their time is up. animateScrap turns an angle and
 * a force into a record in activeScraps and starts MoveScraps if it is not running; MoveScraps
 * advances the records once per physics step and removes the expired ones. The isUpdate flag links
 * the two: the routine sets it at its start and clears it once the list is empty.
 */
#include "race/pools/ScrapCommonLogic.h"

#include <cmath>

#include "core/SingleInstance.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "race/GameRandom.h"
#include "race/pools/PoolBase.h"

ENGINE_REGISTER_COMPONENT(ScrapCommonLogic);

namespace {
constinit NamedInstance<ScrapCommonLogic> theInstance{"_scrapListUpdate"};
}

ScrapCommonLogic& ScrapCommonLogic::instance() { return theInstance.get(); }

engine::SceneObject* ScrapCommonLogic::animateScrap(engine::SceneObject* obj, engine::Vector2 startPosition, float angle,
                                                    float force, float lifeTime, bool rotate, float gravity) {
  if (!obj) return nullptr;
  if (!obj->activeSelf()) {
    ScrapObject piece(&obj->transform());
    piece.gravity = gravity;
    piece.lifeTime = lifeTime;
    piece.rotate = rotate;
    const float a = angle * engine::kDeg2Rad;
    const float c = std::cos(a), s = std::sin(a);
    // cos - sin and sin + cos turn the direction 45 degrees further than `angle`: at 0 degrees and
    // force 10, x and y both start at 10, before each is scaled by its own random factor.
    piece.force = {force * (c - s), force * (s + c), obj->transform().position().z};
    piece.force.x *= GameRandom::Range(1.0f, 3.0f);
    piece.force.y *= GameRandom::Range(1.0f, 3.0f);
    piece.iter = gravity * 0.1f;
    obj->transform().SetLocalPosition({startPosition.x, startPosition.y, 0});
    ResetPooledMotion(*obj);
    obj->SetActive(true);
    activeScraps.push_back(piece);
  }
  if (!isUpdate) StartRoutine(MoveScraps());
  return obj;
}

engine::Routine ScrapCommonLogic::MoveScraps() {
  isUpdate = true;
  for (;;) {
    co_await engine::NextPhysicsStep{};
    const float dt = engine::Time::fixedDeltaTime();
    for (size_t i = 0; i < activeScraps.size();) {
      ScrapObject& p = activeScraps[i];
      engine::Transform* t = p.transform.get();
      if (!t) {
        activeScraps.erase(activeScraps.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      t->SetPosition(t->position() + engine::Vector3(p.force.x * dt, p.force.y * dt, 0));
      // The spin adds the velocity's x to the rotation's depth component each step, as a quaternion's z.
      if (p.rotate) t->Rotate(std::sin(t->localRotation() * engine::kDeg2Rad * 0.5f) + p.force.x);
      // The pull itself grows: with gravity 1, iter starts at 0.1, so y loses 0.15 in the first
      // step, 0.25 in the second and 0.35 in the third.
      p.force.y -= p.iter + 0.05f;
      p.iter += p.gravity * 0.1f;
      p.time += dt;
      if (p.lifeTime <= p.time) {
        t->object().SetActive(false);
        // The index stays put after an erase, because the next piece has moved into this slot.
        activeScraps.erase(activeScraps.begin() + static_cast<std::ptrdiff_t>(i));
        continue;
      }
      ++i;
    }
    if (activeScraps.empty()) break;
  }
  isUpdate = false;
}
