#pragma once
// The base of everything the render pass draws: sprite, mesh and line renderers, particle
// systems, the sprite toolkit's sprites, and the widgets' canvases. A renderer only holds drawing
// state; the render pass (RenderSystem.h) finds the enabled renderers of active objects each frame,
// keeps those that some camera sees, sorts them and calls Draw.
//
// Order of drawing within a camera: sorting layer (SortingLayers.h), then sorting order, then the
// material's render queue, then distance from the camera (farther first), then the order in which
// the renderers were found (object creation order, components in object order). Cameras draw by
// depth (lower first); screen-space renderers (overlay canvases) draw after every camera.
//
// Visibility: a renderer is visible while some enabled camera whose culling mask holds the
// object's layer sees its bounds. When that changes, every component of the object gets OnVisible
// or OnInvisible (a renderer that is disabled or deactivated becomes invisible).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"

namespace engine {

class Camera;
class RenderSystem;

/// A world-to-pixels mapping: px = xx·x + xy·y + tx, py = yx·x + yy·y + ty.
struct Affine2 {
  float xx = 1, xy = 0, tx = 0;
  float yx = 0, yy = 1, ty = 0;
  Vector2 Apply(Vector2 p) const { return {xx * p.x + xy * p.y + tx, yx * p.x + yy * p.y + ty}; }
  Vector2 ApplyVector(Vector2 v) const { return {xx * v.x + xy * v.y, yx * v.x + yy * v.y}; }
};

/// What a renderer draws with.
struct RenderContext {
  RenderBackend& backend;
  /// The camera drawing (nullptr for screen-space renderers).
  const Camera* camera = nullptr;
  /// The camera's viewport (or the whole screen), target pixels from the top left.
  Rect viewport{};
  /// World units to target pixels for this camera (identity for screen-space renderers).
  Affine2 worldToPixels{};
  /// Seconds of scaled time this frame (particles that animate while drawing).
  float deltaTime = 0;

  Vector2 ToPixels(Vector3 world) const { return worldToPixels.Apply(world.xy()); }
  /// Target pixels per world unit (along x).
  float pixelsPerUnit() const;
};

class Renderer : public Component {
 public:
  ~Renderer() override;
  /// The sorting layer by name ("Default" unless set); unknown names draw as "Default".
  const std::string& sortingLayerName() const { return sortingLayer_; }
  void SetSortingLayerName(std::string name) { sortingLayer_ = std::move(name); }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  /// The renderer's own material (a value: changing it changes only this renderer).
  Material& material() { return material_; }
  const Material& material() const { return material_; }
  void SetMaterial(const Material& material) { material_ = material; }

  /// The extent in the world, for culling and for the game's measurements.
  virtual Bounds bounds() const = 0;
  /// Draws with the context's camera; only called for enabled renderers of active objects.
  virtual void Draw(RenderContext& context) = 0;
  /// Called in frames that draw, for renderers in or near a camera's view before any is drawn:
  /// starts loading the pictures Draw will need off the frame path (Sprite::Prefetch).
  virtual void Prefetch() {}
  /// Called when a render pass that draws every frame lists the renderer (its scene or template
  /// was built): starts loading the pictures that may show at once rather than come into view, so
  /// that the frame that first shows them does not decode them. By default those of a renderer
  /// not shown yet (a copy waiting in a pool, a part shown later), as work that can wait.
  virtual void PrefetchWhenListed(bool shown);
  /// Starts decoding, wanted soon, the pictures of the shown renderers (active and enabled) of
  /// `root` and what is under it, in a world whose render pass draws every frame (nothing
  /// headless). For a thing whose pictures are chosen in its set-up (a car dressed from the saves):
  /// they decode while the rest of the set-up runs, not in the draw that first shows them.
  static void PrefetchShown(const SceneObject& root);
  /// Screen-space renderers draw after every camera, over the whole screen, in pixels.
  virtual bool screenSpace() const { return false; }
  /// When set, only this camera draws the renderer.
  virtual const Camera* targetCamera() const { return nullptr; }

  /// Seen by some camera in the last drawn frame.
  bool isVisible() const { return visible_; }
  /// Shown or hidden (the same as enabling or disabling the component).
  void Show() { SetEnabled(true); }
  void Hide() { SetEnabled(false); }

  /// Lists the base fields; derived renderers call it from their own Fields.
  template <class V>
  void RendererFields(V& v) {
    v("sortingLayer", sortingLayer_);
    v("sortingOrder", sortingOrder_);
    v("material", material_);
  }

 protected:
  /// The world bounds of a rectangle in the renderer's own space (LocalRectBounds), worked out
  /// again only when the rectangle or the transform's pose changed: most renderers are scenery
  /// that the render pass asks every frame.
  Bounds RectBounds(Vector2 lo, Vector2 hi) const;
  /// For renderers whose bounds are those of a rectangle in their own space: the rectangle, or
  /// false when there is none (nothing to show) and the bounds are the object's position alone.
  /// The render pass keeps the rectangle until it is told the renderer's picture changed, so that
  /// a renderer that only moved is not asked for it again.
  virtual bool BoundsRect(Vector2& lo, Vector2& hi) const;
  /// The bounds of a renderer that has BoundsRect: the rectangle's (RectBounds) or the position.
  Bounds RectOrPosition() const;

  /// What the bounds depend on besides the transform's pose and the renderer's own fields. A
  /// renderer that says Sprites or Meshes has the render pass keep its bounds until a change is
  /// told: its transform's pose (Transform::PoseListener), BoundsChanged from its own setters and
  /// fields, the sprite library's generation or Mesh::changes; Fields: the pose and the fields
  /// alone. Anything: asked every frame.
  enum class BoundsFrom : uint8_t { Anything, Sprites, Meshes, Fields };
  void SetBoundsFrom(BoundsFrom from) { boundsFrom_ = from; }
  /// Tells the render pass that the renderer's own fields may have changed its bounds.
  void BoundsChanged();

 private:
  friend class RenderSystem;
  struct KeptBounds {
    bool kept = false;
    uint64_t pose = 0;
    Vector2 lo, hi;
    Bounds bounds;
  };
  mutable KeptBounds rectBounds_;
  std::string sortingLayer_ = "Default";
  int sortingOrder_ = 0;
  Material material_;
  bool visible_ = false;
  BoundsFrom boundsFrom_ = BoundsFrom::Anything;
  // The render pass that lists the renderer, and where (RenderSystem::ForgetBounds).
  RenderSystem* pass_ = nullptr;
  size_t slot_ = 0;
};

}  // namespace engine
