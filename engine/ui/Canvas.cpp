#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(CanvasScaler);
ENGINE_REGISTER_COMPONENT(CanvasGroup);

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->object().GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->object().GetComponent<Canvas>()) root = c;
  return root;
}

Canvas* Canvas::Find(const Transform& transform) {
  Canvas* found = nullptr;
  for (const Transform* t = &transform; t; t = t->parent())
    if (Canvas* c = t->object().GetComponent<Canvas>()) found = c;
  return found;
}

bool Canvas::drawsAsOverlay() const {
  return renderMode == RenderMode::ScreenSpaceOverlay ||
         (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera);
}

Vector2 Canvas::ScreenToWorld(Vector2 screen) const { return screen; }

Vector2 Canvas::WorldToScreen(Vector3 world) const { return world.xy(); }

void Canvas::UpdateRoot(Vector2 screen) {
  RectTransform* rect = rectTransform();
  if (!rect || !isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  float scale = 1;
  if (const auto* scaler = object().GetComponent<CanvasScaler>()) scale = scaler->ScaleFor(screen);
  if (!(scale > 0)) scale = 1;
  scaleFactor_ = scale;
  const Vector2 half{0.5f, 0.5f};
  if (rect->anchorMin() != half) rect->SetAnchorMin(half);
  if (rect->anchorMax() != half) rect->SetAnchorMax(half);
  if (rect->pivot() != half) rect->SetPivot(half);
  Vector2 size = screen / scale;
  if (rect->sizeDelta() != size) rect->SetSizeDelta(size);
  // The root covers the screen with world units = screen pixels (see the header).
  Vector3 parentScale = rect->parent() ? rect->parent()->lossyScale() : Vector3{1, 1, 1};
  auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
  Vector3 localScale{divide(scale, parentScale.x), divide(scale, parentScale.y), 1};
  if (rect->localScale() != localScale) rect->SetLocalScale(localScale);
  if (rect->rotation() != 0) rect->SetRotation(0);
  Vector3 position{screen.x / 2, screen.y / 2, rect->position().z};
  if (rect->position() != position) rect->SetPosition(position);
}

void Canvas::OnEnable() { world().GetOrAddSystem<UiSystem>().AddCanvas(*this); }
void Canvas::OnDisable() {
  if (auto* ui = world().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
  if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending on a log scale: a screen twice as wide and half as tall as the reference at 0.5
  // keeps the scale at 1, as a designer expects.
  float logWidth = std::log2(screen.x / referenceResolution.x);
  float logHeight = std::log2(screen.y / referenceResolution.y);
  float blend = Mathf::LerpUnclamped(logWidth, logHeight, Mathf::Clamp01(matchWidthOrHeight));
  return std::exp2(blend);
}

void GroupState::Combine(const CanvasGroup& group) {
  alpha *= group.alpha;
  interactable = interactable && group.interactable;
  blocksRaycasts = blocksRaycasts && group.blocksRaycasts;
}

GroupState GroupState::Of(const SceneObject& object) {
  GroupState state;
  for (const Transform* t = &object.transform(); t; t = t->parent()) {
    bool stop = false;
    for (CanvasGroup* group : t->object().GetComponents<CanvasGroup>()) {
      if (!group->isActiveAndEnabled()) continue;
      state.Combine(*group);
      stop = stop || group->ignoreParentGroups;
    }
    if (stop) break;
  }
  return state;
}

}  // namespace engine
