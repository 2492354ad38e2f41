/*
 * Tints the marked images shortly after start, then again whenever the active pack or level
 * differs from the pair last seen. The markers are collected once in OnStart, so one added later
 * is not tinted.
 */
#include "screens/widgets/ChangeColorForBriffWindow.h"

#include "core/progress/ProgressManager.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

ENGINE_REGISTER_COMPONENT(ChangeColorForBriffWindow);

// Level 8 gives ForLevel, 9 gives ForBoses and 10 gives ForArena.
engine::Color ChangeColorForBriffWindow::ColorFor(int level) const {
  if (level == 9) return ForBoses;
  if (level > 9) return ForArena;
  return ForLevel;
}

void ChangeColorForBriffWindow::Tint() {
  const engine::Color color = ColorFor(ProgressManager::levels().active_level);
  for (auto& trigger : Images) {
    if (!trigger) continue;
    // A marker may not have found its image yet, so it is looked up here.
    if (!trigger->Images) trigger->Images = trigger->object().GetComponent<engine::UiImage>();
    if (trigger->Images) trigger->Images->color = color;
  }
}

void ChangeColorForBriffWindow::OnStart() {
  // Forces full opacity, whatever alpha the content has set.
  for (engine::Color* c : {&ForLevel, &ForArena, &ForBoses, &ForChelendg}) c->a = 1;
  Images.clear();
  for (auto* trigger : object().GetComponentsInChildren<ChangeColorForBriffWindowTrigger>()) Images.emplace_back(trigger);
  CountsList = static_cast<int>(Images.size());
  StartRoutine(TintSoon());
  // Recording the current pair keeps OnFrame from tinting before TintSoon does, unless the
  // selection changes.
  packStart = ProgressManager::levels().active_pack;
  levelStart = ProgressManager::levels().active_level;
}

engine::Routine ChangeColorForBriffWindow::TintSoon() {
  co_await engine::WaitSeconds{0.1f};
  Tint();
}

void ChangeColorForBriffWindow::OnFrame() {
  const auto& levels = ProgressManager::levels();
  if (levels.active_pack == packStart && levels.active_level == levelStart) return;
  Tint();
  packStart = levels.active_pack;
  levelStart = levels.active_level;
}
