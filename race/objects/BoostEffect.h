#pragma once
// A pick-up's glow: a line that widens, particles that rain through it, and the line narrowing
// again, in three equal phases of `_Time` seconds in all; then the effect switches itself off.
// Each time it is switched on it plays from the start.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class BoostEffect : public engine::Component {
 public:
  float _Time = 3;
  engine::Ref<engine::Transform> _Line;
  int ParticlesNumber = 5;
  float Speed = 10;
  engine::Ref<engine::Transform> _Particle;
  std::vector<engine::Ref<engine::Transform>> Particles;
  engine::Vector2 lineMaxScale{};
  engine::Vector2 lineMinScale{};
  float rate = 0;
  float t = 0;

  void OnEnable() override;
  void OnStart() override;

  template <class V>
  void Fields(V& v) {
    v("_Time", _Time);
    v("_Line", _Line);
    v("ParticlesNumber", ParticlesNumber);
    v("Speed", Speed);
    v("_Particle", _Particle);
  }

 private:
  engine::Routine Play();
  void PlaceParticle(engine::Transform& particle, float v);
  void MoveParticles();
  void ScaleLineTowards(engine::Vector2 goal);
};
