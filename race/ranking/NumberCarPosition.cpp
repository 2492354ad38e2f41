#include "race/ranking/NumberCarPosition.h"

#include <algorithm>
#include <cmath>
#include <optional>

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
  if (idx < 0) {
    object().SetActive(false);
    return;
  }
  if (texts) texts->text = PlaceText(idx);
  if (engine::Camera* main = engine::Camera::main()) {
    engine::Vector3 screen = main->WorldToScreenPoint(target->position());
    TargetDirect(screen.x, screen.y);
  }
  KeepClear();
}

namespace {

/// The half extent of a label's text in world units, or nothing when it shows none.
std::optional<engine::Vector2> TextHalfExtent(const NumberCarPosition& label) {
  const engine::UiText* text = label.texts.get();
  if (!text || text->text.empty() || !label.object().activeInHierarchy()) return std::nullopt;
  const engine::Vector3 scale = label.transform().lossyScale();
  constexpr float kPadding = 6;  // canvas units between two stacked labels
  return engine::Vector2{(text->preferredWidth() + kPadding) * 0.5f * std::abs(scale.x),
                         (static_cast<float>(text->fontSize) + kPadding) * 0.5f * std::abs(scale.y)};
}

}  // namespace

void NumberCarPosition::KeepClear() {
  engine::Transform* parent = transform().parent();
  auto mine = TextHalfExtent(*this);
  if (!parent || !mine) return;
  const engine::Vector3 start = transform().position();
  engine::Vector3 position = start;
  // Lifting clear of one label may land on another before it: pass over them until none is hit
  // (each pass lifts or ends, and there are at most as many lifts as labels).
  for (size_t pass = 0; pass < parent->childCount(); ++pass) {
    bool lifted = false;
    for (size_t i = 0; i < parent->childCount(); ++i) {
      engine::Transform* sibling = parent->GetChild(i);
      if (sibling == &transform()) break;
      const auto* other = sibling->object().GetComponent<NumberCarPosition>();
      auto theirs = other ? TextHalfExtent(*other) : std::nullopt;
      if (!theirs) continue;
      const engine::Vector3 at = sibling->position();
      if (std::abs(position.x - at.x) < mine->x + theirs->x && std::abs(position.y - at.y) < mine->y + theirs->y) {
        position.y = at.y + mine->y + theirs->y;
        lifted = true;
      }
    }
    if (!lifted) break;
  }
  if (position.y != start.y) transform().SetPosition(position);
}

void NumberCarPosition::TargetDirect(float x, float y) {
  if (!target || (x == 0 && y == 0) || !_camera) return;
  buf = _camera->ScreenToWorldPoint({x + kScreenOffset, y + kScreenOffset, 0});
  buf.z = 0;
  float t = std::clamp(kSmoothing * engine::Time::deltaTime(), 0.0f, 1.0f);
  transform().SetPosition(engine::Vector3::Lerp(transform().position(), buf, t));
  Anim();
}

void NumberCarPosition::Anim() {
  float t = std::clamp(kSmoothing * engine::Time::deltaTime(), 0.0f, 1.0f);
  transform().SetPosition(engine::Vector3::Lerp(transform().position(), buf + engine::Vector3{offsetX, offsetY, 0}, t));
}
