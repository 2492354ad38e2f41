/*
 * Keeps a text label near a target and writes the target's race place into it. Each late frame
 * OnLateFrame asks the RaceManager for the place, projects the target to the screen and hands the
 * point to TargetDirect, which moves the label part of the way and lets Anim add a second pull.
 * Both pulls share buf, so Anim relies on TargetDirect having set it.
 */
#include "race/ranking/NumberCarPosition.h"

#include <algorithm>

#include "engine/core/Registry.h"
#include "engine/core/Time.h"
#include "race/RaceManager.h"

ENGINE_REGISTER_COMPONENT(NumberCarPosition);

namespace {
constexpr float kScreenOffset = 25;
constexpr float kSmoothing = 6;
}  // namespace

std::string NumberCarPosition::PlaceText(int idx) {
  if (idx <= 1) return "1st";
  if (idx == 2) return "2nd";
  if (idx == 3) return "3rd";
  return std::to_string(idx) + "th";
}

void NumberCarPosition::OnStart() { texts = GetComponent<engine::UiText>(); }

void NumberCarPosition::OnLateFrame() {
  RaceManager* race = RaceManager::instance();
  if (!race || !race->isStarted) {
    if (texts) texts->text.clear();
    return;
  }
  transform().SetLocalScale({1, 1, 1});
  if (!target) return;
  int idx = race->checkPosition(target.get(), false);
  // A negative index means there is no place to show, so the label switches its own object off.
  if (idx < 0) {
    object().SetActive(false);
    return;
  }
  if (texts) texts->text = PlaceText(idx);
  if (engine::Camera* main = engine::Camera::main()) {
    engine::Vector3 screen = main->WorldToScreenPoint(target->position());
    TargetDirect(screen.x, screen.y);
  }
}

void NumberCarPosition::TargetDirect(float x, float y) {
  if (!target || (x == 0 && y == 0) || !_camera) return;
  // The point comes from the main camera's screen and goes back to world space through _camera, so
  // the 25 units of distance are measured on the screen, not in the world.
  buf = _camera->ScreenToWorldPoint({x + kScreenOffset, y + kScreenOffset, 0});
  buf.z = 0;
  // At 60 frames per second t is 0.1, a tenth of the remaining way; a frame of 0.2 s would give
  // 1.2, and the clamp stops the label from overshooting.
  float t = std::clamp(kSmoothing * engine::Time::deltaTime(), 0.0f, 1.0f);
  transform().SetPosition(engine::Vector3::Lerp(transform().position(), buf, t));
  Anim();
}

void NumberCarPosition::Anim() {
  float t = std::clamp(kSmoothing * engine::Time::deltaTime(), 0.0f, 1.0f);
  // This pull aims at buf plus the offset while the first aimed at buf alone, so the label settles
  // between them: at t = 0.1, about 0.53 of the offset away from buf.
  transform().SetPosition(engine::Vector3::Lerp(transform().position(), buf + engine::Vector3{offsetX, offsetY, 0}, t));
}
