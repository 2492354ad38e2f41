#include "race/camera/CameraShake.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

ENGINE_REGISTER_COMPONENT(CameraShake);

void CameraShake::Shake() {
  remaining_ = duration;
  elapsed_ = 0;
}

void CameraShake::Move(engine::Vector2 delta) {
  for (auto& ref : cameras)
    if (engine::Camera* camera = ref.get()) camera->transform().Translate({delta, 0});
}

void CameraShake::OnFrame() {
  if (engine::Time::timeScale() == 0) return;
  // Take last frame's jolt off before anyone reads the camera.
  Move(-applied_);
  applied_ = {};
}

void CameraShake::OnLateFrame() {
  if (engine::Time::timeScale() == 0 || remaining_ <= 0) return;
  float dt = engine::Time::deltaTime();
  elapsed_ += dt;
  remaining_ -= dt;
  if (remaining_ <= 0) return;
  // Two waves of unrelated frequency give an irregular wobble, the same in every run.
  float fade = duration > 0 ? remaining_ / duration : 0;
  float phase = elapsed_ * frequency * 2 * engine::kPi;
  engine::Vector2 offset{std::sin(phase) * 0.8f + std::sin(phase * 1.7f + 1.3f) * 0.2f,
                         std::cos(phase * 1.3f) * 0.6f + std::sin(phase * 2.3f) * 0.4f};
  applied_ = offset * (amplitude * fade);
  Move(applied_);
}
