/*
 * Keeps the wheel button in step with the spin timer by rewriting its text, animator and glow on
 * every update. Bind comes first, as Update skips the parts it has not found.
 */
#include "screens/widgets/WheelButtonTimer.h"

#include "core/progress/ProgressManager.h"
#include "engine/device/Localization.h"
#include "garage/fortune/FortuneView.h"

namespace {
// Looks at direct children only, so "Art", "Button" and "glow" must keep their names and levels.
engine::SceneObject* Child(engine::SceneObject& parent, std::string_view name) {
  for (engine::Transform* child : parent.transform().children())
    if (child->object().name() == name) return &child->object();
  return nullptr;
}
}  // namespace

void WheelButtonTimer::Bind(engine::SceneObject& btnFortune) {
  engine::SceneObject* art = Child(btnFortune, "Art");
  if (!art) return;
  if (engine::SceneObject* button = Child(*art, "Button")) animator_ = button->GetComponent<engine::Animator>();
  glow_ = Child(*art, "glow");
}

void WheelButtonTimer::Update(engine::UiText* fortuneTimer) {
  const int seconds = FortuneView::minTimeToFreeOrVideoSpin();
  // Stored spins win over the clock: 300 seconds left with one free spin still shows as free.
  const bool free = IsFree(seconds, ProgressManager::game().freespins);
  if (fortuneTimer)
    fortuneTimer->SetText(free ? engine::Localization::Current().GetText("FREE").value_or("FREE")
                               : FortuneView::ClockText(seconds));
  if (animator_) animator_->SetEnabled(free);
  if (glow_) glow_->SetActive(free);
}

engine::Routine WheelButtonTimer::Run(engine::Button* btnFortune, engine::Ref<engine::UiText> fortuneTimer) {
  // The bare button pointer is used only before the first wait; the label, needed in every later
  // frame, is held as a Ref.
  if (btnFortune) Bind(btnFortune->object());
  while (true) {
    Update(fortuneTimer.get());
    co_await engine::NextFrame{};
  }
}
