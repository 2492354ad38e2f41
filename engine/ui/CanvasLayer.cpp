#include "engine/ui/CanvasLayer.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

/// The alpha and clip that hold at a widget while the pass walks down a tree.
struct WalkState {
  float alpha = 1;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

/// Lays out the transforms marked stale and everything below them, walking down only where a mark
/// is pending: a rectangle nobody marked is as the last pass (or its own setters) left it.
void LayOut(Transform& transform, bool all) {
  all = all || transform.layoutStale();
  if (!all && !transform.layoutPending()) return;
  transform.ClearLayoutMarks();
  if (auto* rect = RectTransform::Of(&transform)) rect->ApplyLayout(false);
  SceneObject& object = transform.object();
  // Most widgets hold no layout group: look before gathering them.
  auto isGroup = [](const auto& c) { return ComponentKinds::Cast<LayoutGroup>(c.get()) != nullptr; };
  // A layout group arranges its children at every pass (what they show may have changed).
  bool keep = std::any_of(object.components().begin(), object.components().end(), isGroup);
  if (keep && object.activeInHierarchy())
    for (LayoutGroup* group : object.GetComponents<LayoutGroup>())
      if (group->enabled()) group->ArrangeChildren();
  for (Transform* child : transform.children()) {
    LayOut(*child, all);
    keep = keep || child->layoutPending();
  }
  if (keep) transform.KeepLayoutPending();
}

// Depth first in sibling order (the drawing order), skipping inactive objects, with the canvas
// groups' alpha multiplied down and rectangle masks applied.
template <class ToScreen, class Visit>
void WalkWidgets(const Transform& transform, WalkState state, const ToScreen& toScreen, const Visit& visit) {
  const SceneObject& object = transform.object();
  if (!object.activeInHierarchy() || object.destroying()) return;
  for (CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
    if (!group->enabled()) continue;
    if (group->ignoreParentGroups) {
      state.alpha = group->alpha;
      state.blocksRaycasts = group->blocksRaycasts;
    } else {
      state.alpha *= group->alpha;
      state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts;
    }
  }
  if (const auto* mask = object.GetComponent<RectMask>(); mask && mask->enabled()) {
    if (const auto* rect = RectTransform::Of(&transform)) {
      auto corners = rect->GetWorldCorners();
      Rect bounds = BoundsOf({toScreen(corners[0]), toScreen(corners[1]), toScreen(corners[2]), toScreen(corners[3])});
      state.clip = state.clipped ? Intersect(state.clip, bounds) : bounds;
      state.clipped = true;
    }
  }
  visit(object, state);
  for (const Transform* child : transform.children()) WalkWidgets(*child, state, toScreen, visit);
}

}  // namespace

bool CanvasLayer::valid() const {
  Canvas* canvas = canvas_.get();
  return canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas();
}

bool CanvasLayer::overlay() const { return canvas_ && canvas_->drawsAsOverlay(); }
float CanvasLayer::cameraDepth() const {
  const Camera* camera = canvas_ ? canvas_->drawingCamera() : nullptr;
  return camera ? camera->depth() : 0;
}

int CanvasLayer::layerOrder() const {
  if (!canvas_) return 0;
  // As the render pass orders renderers: the sorting layer first, then the order within it.
  return SortingLayers::DrawIndexOf(canvas_->sortingLayerName()) * 100000 + canvas_->sortingOrder();
}

void LayOutCanvas(Canvas& canvas, Vector2 screenSize) {
  canvas.UpdateRoot(screenSize);
  LayOut(canvas.transform(), false);
}

void CollectCanvas(const Canvas& canvas, UiDrawList& list) {
  auto toScreen = [&canvas](Vector3 p) { return canvas.WorldToScreen(p); };
  WalkWidgets(canvas.transform(), WalkState{}, toScreen, [&](const SceneObject& object, const WalkState& walk) {
    UiDrawState state{walk.alpha, walk.clipped, walk.clip, &canvas};
    for (Graphic* graphic : object.GetComponents<Graphic>())
      if (graphic->enabled()) graphic->Draw(list, state);
  });
}

void CanvasLayer::UpdateLayout(Vector2 screenSize) {
  if (Canvas* canvas = canvas_.get()) LayOutCanvas(*canvas, screenSize);
}

void CanvasLayer::CollectDraw(UiDrawList& list) const {
  if (const Canvas* canvas = canvas_.get()) CollectCanvas(*canvas, list);
}

void CanvasLayer::Raycast(Vector2 screenPoint, std::vector<UiHit>& hits) const {
  const Canvas* canvas = canvas_.get();
  if (!canvas) return;
  Vector2 world = canvas->ScreenToWorld(screenPoint);
  auto toScreen = [canvas](Vector3 p) { return canvas->WorldToScreen(p); };
  WalkWidgets(canvas->transform(), WalkState{}, toScreen, [&](const SceneObject& object, const WalkState& walk) {
    if (!walk.blocksRaycasts) return;
    if (walk.clipped && !walk.clip.Contains(screenPoint)) return;
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
      if (!graphic->enabled() || !graphic->raycastTarget || !graphic->HitTest(world)) continue;
      hits.push_back({const_cast<SceneObject*>(&object), {world, object.transform().position().z}});
      break;
    }
  });
}

}  // namespace engine
