/*
 * Maps two enums to pooled effect names, then either places an effect at a point or throws it as
 * debris. A throw adds a record to activeScraps, and a single routine moves all records on each
 * physics step until none are left. isUpdate links the two sides: a throw starts the routine only
 * while it is false, and the routine clears it on its way out.
 */
#include "devtools/ParticlePoolExample.h"

#include <algorithm>
#include <cmath>

#include "core/SingleInstance.h"
#include "engine/core/Math.h"
#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/ui/Gui.h"
#include "race/GameRandom.h"

ENGINE_REGISTER_COMPONENT(ParticlePoolExample);

namespace {

NamedInstance<ParticlePoolExample> theExample{"ParticlePoolExample"};

}  // namespace

ParticlePoolExample& ParticlePoolExample::instance() { return theExample.get(); }

void ParticlePoolExample::OnCreate() { CreatePool(object()); }

void ParticlePoolExample::Init() { Add("ParticlePoolExampleParticle", 5); }

std::optional<std::string> ParticlePoolExample::getParticleName(Explosion exp) {
  switch (exp) {
    case Explosion::exp1: return "ParticlePoolExampleParticle";
    case Explosion::exp2: return "TurboParticle";
  }
  // Reached only by a value outside the enum; the callers turn the empty result into a null
  // object.
  return std::nullopt;
}

std::optional<std::string> ParticlePoolExample::getScrapName(Scrups scrap) {
  switch (scrap) {
    case Scrups::scrup1: return "ParticlePoolExampleParticle";
    case Scrups::scrup2: return "effect1_4";
    case Scrups::scrup3: return "Spark";
    case Scrups::scrup4: return "effect3_2";
    case Scrups::scrup5: return "Sprite0";
    case Scrups::scrup6: return "playrturbo";
    case Scrups::scrup7: return "enemyturbo";
  }
  return std::nullopt;
}

engine::SceneObject* ParticlePoolExample::Animate(Explosion exp, engine::Vector3 position, const std::string&) {
  auto name = getParticleName(exp);
  return name ? spawnAtPoint(*name, position) : nullptr;
}

engine::SceneObject* ParticlePoolExample::Animate(Scrups exp, engine::Vector3 position, const std::string&) {
  auto name = getScrapName(exp);
  return name ? spawnAtPoint(*name, position) : nullptr;
}

engine::SceneObject* ParticlePoolExample::Scrup(Scrups scrap, engine::Vector2 start, float angle, float force,
                                                float lifeTime, bool rotate, float gravity, const std::string&) {
  auto name = getScrapName(scrap);
  if (!name) return nullptr;
  return _animateScrap(GetObject(*name), start, angle, force, lifeTime, rotate, gravity);
}

engine::SceneObject* ParticlePoolExample::_animateScrap(engine::SceneObject* obj, engine::Vector2 start, float angle,
                                                        float force, float lifeTime, bool rotate, float gravity) {
  if (!obj) return nullptr;
  // An object that is already active gets no new record, so a flying piece keeps its course and
  // its remaining time. It is still returned to the caller.
  if (!obj->activeSelf()) {
    ScrapObject record;
    record.transform = obj;
    record.gravity = gravity;
    record.lifeTime = lifeTime;
    record.rotate = rotate;
    const float c = std::cos(angle * engine::kDeg2Rad), s = std::sin(angle * engine::kDeg2Rad);
    // This turns the vector (force, force) by the angle, so the throw heads 45 degrees beyond it:
    // angle 0 with force 5 gives (5, 5), and angle 90 gives (-5, 5).
    record.force = {force * c - force * s, force * s + force * c, obj->transform().position().z};
    // Each axis draws its own factor, so the direction varies as well as the speed: (-5, 5) may
    // become (-15, 5) or (-5, 15).
    record.force.x *= GameRandom::Range(1.0f, 3.0f);
    record.force.y *= GameRandom::Range(1.0f, 3.0f);
    record.iter = gravity * 0.1f;
    obj->transform().SetLocalPosition({start.x, start.y, 0});
    obj->SetActive(true);
    activeScraps.push_back(record);
  }
  // One routine serves every piece; a second one would move them all twice per physics step.
  if (!isUpdate) StartRoutine(UpdateScraps());
  return obj;
}

void ParticlePoolExample::StepScraps(float step) {
  for (ScrapObject& record : activeScraps) {
    engine::SceneObject* piece = record.transform.get();
    if (!piece) {
      // The object is gone. A lifetime of zero meets the erase test below, since time never falls
      // under zero.
      record.lifeTime = 0;
      continue;
    }
    engine::Transform& t = piece->transform();
    t.SetLocalPosition(t.localPosition() + record.force * step);
    if (record.rotate) {
      // The turn is the z of the rotation's quaternion plus the push sideways, in degrees.
      const float quaternionZ = std::sin(t.rotation() * engine::kDeg2Rad / 2);
      t.Rotate(quaternionZ + record.force.x);
    }
    // The fall grows with each call and is not scaled by step, so another physics rate changes the
    // arc. With gravity 0.1, iter starts at 0.01 and y loses 0.06, then 0.07, then 0.08.
    record.force.y -= record.iter + 0.05f;
    record.iter += record.gravity * 0.1f;
    record.time += step;
    if (record.lifeTime <= record.time) piece->SetActive(false);
  }
  // Records are removed only after the loop, because erasing inside it would invalidate the
  // iteration.
  std::erase_if(activeScraps, [](const ScrapObject& r) { return r.lifeTime <= r.time || !r.transform; });
}

engine::Routine ParticlePoolExample::UpdateScraps() {
  isUpdate = true;
  while (true) {
    // Stepping comes before the wait, so the routine ends in the same step that retires the last
    // piece.
    StepScraps(engine::Time::fixedDeltaTime());
    if (activeScraps.empty()) break;
    co_await engine::NextPhysicsStep{};
  }
  isUpdate = false;
}
