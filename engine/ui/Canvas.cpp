/*
 * Places, draws and scales trees of widgets. Only the outermost canvas of a tree does the work:
 * nested ones return early from drawing, prefetching and root placement, since the root covers
 * them. Drawing lays the tree out, collects a draw list and paints it, in that order. UpdateRoot
 * fits the root's rectangle to the screen or its camera's view, taking the scale from
 * CanvasScaler, while GroupState gathers fading and input flags from the groups above an object.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <optional>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPaint.h"
#include "engine/ui/UiSystem.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Canvas);
ENGINE_REGISTER_COMPONENT(CanvasScaler);
ENGINE_REGISTER_COMPONENT(CanvasGroup);

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(&transform()); }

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

// Keeps climbing after a match, so the result is the outermost canvas, not the nearest; null when
// there is none.
Canvas* Canvas::Find(const Transform& transform) {
  Canvas* found = nullptr;
  for (const Transform* t = &transform; t; t = t->parent())
    if (Canvas* c = t->object().GetComponent<Canvas>()) found = c;
  return found;
}

// A camera canvas that has no camera falls back to being an overlay.
bool Canvas::drawsAsOverlay() const {
  return renderMode == RenderMode::ScreenSpaceOverlay || (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera);
}

Camera* Canvas::drawingCamera() const {
  if (renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
  if (renderMode == RenderMode::WorldSpace && !worldCamera) return nullptr;
  return worldCamera.get();
}

// A world-space canvas falls back to the main camera. Without any camera, screen and world
// coordinates are taken as the same.
Vector2 Canvas::ScreenToWorld(Vector2 screen) const {
  if (renderMode == RenderMode::WorldSpace) {
    const Camera* camera = worldCamera ? worldCamera.get() : Camera::main();
    return camera ? camera->ScreenToWorldPoint({screen, planeDistance}).xy() : screen;
  }
  if (Camera* camera = drawingCamera()) return camera->ScreenToWorldPoint({screen, planeDistance}).xy();
  return screen;
}

Vector2 Canvas::WorldToScreen(Vector3 world) const {
  const Camera* camera = drawingCamera();
  if (!camera && renderMode == RenderMode::WorldSpace) camera = Camera::main();
  return camera ? camera->WorldToScreenPoint(world).xy() : world.xy();
}

Bounds Canvas::bounds() const {
  Bounds b;
  RectTransform* rect = rectTransform();
  if (!rect) return Bounds{transform().position(), {}};
  auto corners = rect->GetWorldCorners();
  // Starting from a corner keeps the world origin out of the box.
  b = Bounds{corners[0], {}};
  for (const Vector3& c : corners) b.Encapsulate(c);
  return b;
}

void Canvas::Draw(RenderContext& context) {
  if (!isRootCanvas()) return;  // drawn with the canvas it hangs under
  LayOutCanvas(*this, {static_cast<float>(context.backend.width()), static_cast<float>(context.backend.height())});
  UiDrawList list;
  CollectCanvas(*this, list);
  PaintUi(context.backend, list);
}

void Canvas::PrefetchWhenListed(bool shown) {
  if (!isRootCanvas()) return;  // its root fetches them
  for (const Graphic* graphic : object().GetComponentsInChildren<Graphic>(true)) {
    // Lives for one turn of the loop, so it covers just this graphic's Prefetch and must be set
    // before that call.
    std::optional<Sprite::PrefetchesCanWait> later;  // a window or part shown later
    if (!shown || !graphic->isActiveAndEnabled()) later.emplace();
    graphic->Prefetch();
  }
}

void Canvas::UpdateRoot(Vector2 screen) {
  RectTransform* rect = rectTransform();
  if (!rect || !isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
  float scale = 1;
  if (const auto* scaler = object().GetComponent<CanvasScaler>()) scale = scaler->ScaleFor(screen);
  // Written this way round so that NaN is caught along with zero and negative scales.
  if (!(scale > 0)) scale = 1;
  scaleFactor_ = scale;
  // A camera canvas covers its camera's view at the plane distance: world units per screen
  // pixel take the place of the pixel.
  Vector2 centre = screen / 2;
  float unitsPerPixel = 1;
  float z = rect->position().z;
  if (const Camera* camera = drawingCamera()) {
    Rect pixels = camera->pixelRect();
    screen = {pixels.width, pixels.height};
    // The orthographic size is half the view's height: size 5 over 1000 pixels gives 0.01 units
    // per pixel.
    if (pixels.height > 0) unitsPerPixel = 2 * camera->orthographicSize() / pixels.height;
    Vector3 at = camera->ScreenToWorldPoint({pixels.center(), planeDistance});
    centre = at.xy();
    z = at.z;
  }
  const Vector2 half{0.5f, 0.5f};
  if (rect->anchorMin() != half) rect->SetAnchorMin(half);
  if (rect->anchorMax() != half) rect->SetAnchorMax(half);
  if (rect->pivot() != half) rect->SetPivot(half);
  // The size shrinks by the scale that localScale puts back: 1920 pixels at scale 2 make a
  // rectangle 960 wide, drawn twice as large.
  Vector2 size = screen / scale;
  if (rect->sizeDelta() != size) rect->SetSizeDelta(size);
  // The root covers the screen with world units = screen pixels (see the header).
  Vector3 parentScale = rect->parent() ? rect->parent()->lossyScale() : Vector3{1, 1, 1};
  // Dividing by the parent's scale cancels it out, so the root ends up at the wanted world scale.
  // A zero parent scale is left out to avoid dividing by it.
  auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
  float worldScale = scale * unitsPerPixel;
  Vector3 localScale{divide(worldScale, parentScale.x), divide(worldScale, parentScale.y), 1};
  if (rect->localScale() != localScale) rect->SetLocalScale(localScale);
  if (rect->rotation() != 0) rect->SetRotation(0);
  Vector3 position{centre.x, centre.y, z};
  if (rect->position() != position) rect->SetPosition(position);
}

void Canvas::OnEnable() { UiSystem::Of(world()).AddCanvas(*this); }
void Canvas::OnDisable() {
  if (auto* ui = world().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

// With a 1000 by 1000 reference, a 4000 by 1000 screen and a match of 0.5, the logs are 2 and 0,
// the blend is 1 and the scale 2. Sizes of zero or less have no usable logarithm and give 1.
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

// Climbs from the object to the root, multiplying alphas: 0.5 under 0.5 gives 0.25. A disabled
// group neither counts nor stops the climb. One that ignores its parents stops it only after the
// other groups on the same object are combined.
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
