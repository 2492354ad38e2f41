/*
 * Builds a small pool of particles once, then replays it on each activation. OnStart takes the
 * line's authored scale as its widest and clones the particles; Play drives the phases by running
 * the shared t from 0 to 1 three times. ScaleLineTowards reads that same t, while MoveParticles
 * steps once a frame.
 */
#include "race/objects/BoostEffect.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "race/GameRandom.h"

ENGINE_REGISTER_COMPONENT(BoostEffect);

using engine::Transform;
using engine::Vector2;
using engine::Vector3;

void BoostEffect::OnStart() {
  Transform* line = _Line.get();
  if (!line) return;
  const Vector3 s = line->localScale();
  lineMaxScale = {s.x, s.y};
  lineMinScale = {0, s.y};
  // Only x is set to zero: the line grows in width and keeps its height.
  line->SetLocalScale({lineMinScale.x, lineMinScale.y, s.z});
  Transform* particle = _Particle.get();
  if (!particle) return;
  for (int i = 0; i < ParticlesNumber; ++i) {
    engine::SceneObject* copy = world().Clone(particle->object(), &transform());
    if (!copy) continue;
    PlaceParticle(copy->transform(), GameRandom::Range(0.0f, lineMaxScale.y * 0.5f));
    Particles.emplace_back(&copy->transform());
  }
  // The original joins its copies, so ParticlesNumber 5 gives six particles.
  Particles.emplace_back(particle);
}

void BoostEffect::PlaceParticle(Transform& particle, float v) {
  const float s = GameRandom::Range(3.0f, 5.0f);
  particle.SetLocalScale({s, s, 1});
  const Vector3 line = _Line ? _Line->localPosition() : Vector3{};
  const float u = GameRandom::Range(-lineMaxScale.x / 3, lineMaxScale.x / 3);
  particle.SetLocalPosition({line.x + u, line.y + v, particle.localPosition().z});
}

void BoostEffect::OnEnable() { StartRoutine(Play()); }

void BoostEffect::ScaleLineTowards(Vector2 goal) {
  Transform* line = _Line.get();
  if (!line) return;
  const Vector3 s = line->localScale();
  // Blends from the current scale, not from the phase's first one, so the steps add up: t 0.1 and
  // then 0.2 leave 0.9 × 0.8 = 0.72 of the way.
  const Vector2 now = Vector2::Lerp({s.x, s.y}, goal, std::min(t, 1.0f));
  line->SetLocalScale({now.x, now.y, s.z});
}

void BoostEffect::MoveParticles() {
  // The moves below do not use deltaTime, so a pause has to be checked here.
  if (engine::Time::timeScale() == 0) return;
  const Vector3 line = _Line ? _Line->localPosition() : Vector3{};
  for (const auto& ref : Particles) {
    Transform* p = ref.get();
    if (!p) continue;
    if (p->localPosition().y <= line.y) PlaceParticle(*p, lineMaxScale.y * 0.5f);
    const Vector3 at = p->localPosition();
    // The goal lies 4 below the line's position, so particles really cross it and get sent back to
    // the top; aiming at the line itself would only bring them ever closer.
    const Vector3 goal{at.x, line.y - 4, at.z};
    const float f = GameRandom::Range(Speed / 100, Speed / 10);
    p->SetLocalPosition(Vector3::Lerp(at, goal, std::min(f, 1.0f)));
  }
}

engine::Routine BoostEffect::Play() {
  for (const auto& ref : Particles) {
    if (Transform* p = ref.get()) {
      PlaceParticle(*p, GameRandom::Range(0.0f, lineMaxScale.y * 0.5f));
      p->object().SetActive(true);
    }
  }
  t = 0;
  // Each phase lasts a third of _Time: 6 s gives a rate of 0.5, or 2 s a phase.
  rate = _Time > 0 ? 1 / (_Time / 3) : 1e6f;
  for (; t < 1; t += engine::Time::deltaTime() * rate) {
    co_await engine::NextFrame{};
    ScaleLineTowards(lineMaxScale);
    MoveParticles();
  }
  for (t = 0; t < 1; t += engine::Time::deltaTime() * rate) {
    co_await engine::NextFrame{};
    MoveParticles();
  }
  for (const auto& ref : Particles)
    if (Transform* p = ref.get()) p->object().SetActive(false);
  for (t = 0; t < 1; t += engine::Time::deltaTime() * rate) {
    co_await engine::NextFrame{};
    ScaleLineTowards(lineMinScale);
  }
  object().SetActive(false);
}
