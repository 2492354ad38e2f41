#pragma once
// The canvas: the root of a tree of widgets, drawn over the world (overlay) or by a camera.
//
// Pixel conventions of the widget toolkit:
//  - screen points are pixels with the origin at the lower-left corner of the window and y up
//    (pointer events, touches, Canvas::WorldToScreen);
//  - an overlay canvas is laid out so that world space is screen space: its root sits at the
//    middle of the screen with the canvas scale, so a widget's world corners are screen points;
//  - the immediate-mode GUI and scripted input count pixels from the top-left corner, y down;
//    they are converted at that edge (engine/ui/Gui.h, UiSystem).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

class RectTransform;
class SceneObject;

/// A canvas is a renderer: overlay canvases draw after every camera, camera canvases with their
/// camera, world canvases with whichever cameras see them. The sorting layer and order of the
/// renderer order canvases of one kind (higher orders draw later, on top, and take touches first).
class Canvas : public Renderer {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

  RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
  /// The camera of a camera canvas; without one it is drawn as an overlay.
  Ref<Camera> worldCamera;
  /// Distance of a camera canvas in front of its camera.
  float planeDistance = 100;

  template <class V>
  void Fields(V& v) {
    RendererFields(v);
    v("renderMode", renderMode);
    v("worldCamera", worldCamera);
    v("planeDistance", planeDistance);
  }

  RectTransform* rectTransform() const;
  /// Canvas units per screen pixel the other way round: screen pixels per canvas unit.
  float scaleFactor() const { return scaleFactor_; }
  /// The canvas above this one's object that is not itself under another canvas.
  Canvas* rootCanvas();
  /// The root canvas that a transform hangs under, or nullptr.
  static Canvas* Find(const Transform& transform);
  bool isRootCanvas() const;
  /// Overlay: drawn after the world cameras. A camera canvas without a camera counts as overlay.
  bool drawsAsOverlay() const;

  /// Converts between screen points and this canvas's world plane.
  Vector2 ScreenToWorld(Vector2 screen) const;
  Vector2 WorldToScreen(Vector3 world) const;

  /// Sizes and places the root for a screen of this many pixels (the widget pass calls it).
  void UpdateRoot(Vector2 screenSize);
  /// The camera that draws it, when it is a camera canvas with one.
  Camera* drawingCamera() const;

  Bounds bounds() const override;
  void Draw(RenderContext& context) override;
  /// Every widget's picture under it, shown or not: a widget shows at once, never coming into view.
  /// Those not shown yet are work that can wait.
  void PrefetchWhenListed(bool shown) override;
  bool screenSpace() const override { return drawsAsOverlay(); }
  const Camera* targetCamera() const override { return drawingCamera(); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  float scaleFactor_ = 1;
};

/// Scales a canvas with the screen: a fixed factor, or the factor that maps a reference resolution
/// onto the screen, matching its width (0), its height (1) or a blend in between.
class CanvasScaler : public Component {
 public:
  enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

  ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
  float scaleFactor = 1;
  Vector2 referenceResolution{800, 600};
  /// 0 = match the width, 1 = match the height (blended on a log scale in between).
  float matchWidthOrHeight = 0;

  template <class V>
  void Fields(V& v) {
    v("uiScaleMode", uiScaleMode);
    v("scaleFactor", scaleFactor);
    v("referenceResolution", referenceResolution);
    v("matchWidthOrHeight", matchWidthOrHeight);
  }

  /// Screen pixels per canvas unit on a screen of this size.
  float ScaleFor(Vector2 screenSize) const;
};

/// Fades and locks a whole branch of widgets: its alpha multiplies into everything below it.
class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// Start afresh here instead of combining with groups above.
  bool ignoreParentGroups = false;

  template <class V>
  void Fields(V& v) {
    v("alpha", alpha);
    v("interactable", interactable);
    v("blocksRaycasts", blocksRaycasts);
    v("ignoreParentGroups", ignoreParentGroups);
  }
};

/// What the canvas groups above an object allow.
struct GroupState {
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  /// The state of an object, from its own groups and those above up to the first that ignores
  /// its parents.
  static GroupState Of(const SceneObject& object);
  void Combine(const CanvasGroup& group);
};

}  // namespace engine

ENGINE_ENUM(engine::Canvas::RenderMode, ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace);
ENGINE_ENUM(engine::CanvasScaler::ScaleMode, ConstantPixelSize, ScaleWithScreenSize);
