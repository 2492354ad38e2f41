#pragma once
// The render pass (phase 6 of the frame): each frame it finds the cameras and the enabled
// renderers of active objects, works out which renderers some camera sees (calling OnVisible and
// OnInvisible on changes), sorts each camera's renderers (see Renderer.h) and draws them through
// the backend; screen-space renderers follow over the whole screen. OnGui drawing comes after
// that. The frame is finished at the very end (OnEndFrame; a window shows it when the next frame is
// due), so other systems may draw over the world
// through backend() in their own OnPresent (widgets, the GUI), whatever order the systems came in.
//
// A pass may leave the pixels out: a headless run that only wants the picture of its last frame
// draws that frame alone. The frames between still work out what each camera sees, so isVisible
// and the visibility hooks run exactly as when every frame is drawn.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"

namespace engine {

class Camera;

class RenderSystem final : public System, private Transform::PoseListener {
 public:
  /// Draws through `backend` (the null backend at 1280 × 720 when none is given).
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderSystem() override;
  /// The world's render pass, added with the null backend when it has none.
  static RenderSystem& Of(World& world);

  RenderBackend& backend() { return *backend_; }
  const RenderBackend& backend() const { return *backend_; }
  void SetBackend(std::unique_ptr<RenderBackend> backend);

  /// Which frames draw pixels: every one (the default), or only those asked for with
  /// AskForFrame and the frame in which the world is asked to quit (its last).
  enum class Drawing { EveryFrame, WhenAsked };
  void SetDrawing(Drawing drawing) { drawing_ = drawing; }
  /// The next frame draws (with Drawing::WhenAsked).
  void AskForFrame() { asked_ = true; }
  /// Whether every frame draws: where only some do (headless), pictures fetched ahead of their
  /// first frame would be decoded for nothing.
  bool drawsEveryFrame() const { return drawing_ == Drawing::EveryFrame; }
  /// Whether this frame's pass draws pixels (after a frame: whether it did); what else draws
  /// through backend() in the frame (the GUI, overlays) draws only when it does.
  bool drawing() const { return drawingFrame_; }
  /// For work that only the picture shows (shadows laid, strips refitted), asked before the pass:
  /// whether the frame now running will draw pixels, as far as can be told (every frame draws,
  /// this one was asked for, the world was asked to quit). When not, `later` is kept for this frame
  /// and runs on `owner` as the pass begins should the frame draw after all (its quit asked after
  /// the work's turn).
  using LaterWork = void (*)(Component& owner);
  bool DrawsOrLater(Component& owner, LaterWork later);

  void OnDraw() override;
  void OnEndFrame() override;
  void OnObjectAdded(SceneObject& object) override;
  void OnComponentAttached(Component& component) override;
  void OnFlagsChanged(SceneObject& object) override;

  /// The renderer's bounds are worked out again when next asked for (Renderer::BoundsChanged).
  void ForgetBounds(Renderer& renderer);
  /// A renderer is being freed (Renderer's destructor): the list drops it when the world's
  /// contents are next read.
  void Freed(const Renderer& renderer);

  /// Pixels of the last frame (empty with the null backend).
  Image ReadPixels() { return backend_->ReadPixels(); }
  /// Renderers drawn and cameras used in the last frame (none in a frame without pixels).
  int renderersDrawn() const { return drawn_; }
  int camerasDrawn() const { return camerasDrawn_; }

  /// Hears each renderer as the pass draws it, in drawing order, with the camera drawing it
  /// (nullptr: over the whole screen), so that a test can see what is drawn over what. None by
  /// default; setting one replaces the last.
  using DrawListener = std::function<void(const Renderer&, const Camera*)>;
  void SetDrawListener(DrawListener listener) { listener_ = std::move(listener); }

 private:
  struct Entry {
    Renderer* renderer;
    int layer;
    int order;
    int queue;
    float z;
    int index;
    size_t slot;  // in listed_
  };
  /// A camera or renderer of an object the world holds, found when the world's objects or their
  /// components last changed.
  struct Listed {
    Ref<Component> ref;  // reads empty once the component is freed
    Component* component = nullptr;
    Camera* camera = nullptr;
    Renderer* renderer = nullptr;
    const SceneObject* object = nullptr;  // a run of entries for one object's components (kept on an emptied entry)
    // `lo` and `hi` hold the renderer's BoundsRect (`rect`: it has one), kept while only its pose
    // changes.
    bool rectKnown = false;
    bool rect = false;
    Vector2 lo, hi;
  };
  /// Beside each entry of listed_ (at the same place), what a frame that draws nothing reads of
  /// it, in a list of its own so that such a frame reads little memory while nothing changes:
  /// whether it is enabled on an active object (and its layer), read as it is listed and when its
  /// object tells of a change (OnFlagsChanged), and a renderer's kept bounds and visibility.
  struct Seen {
    float xMin = 0, xMax = 0, yMin = 0, yMax = 0;  // the bounds, when `known`
    long long frame = -1;                          // the last frame a camera saw it
    uint32_t layerBit = 0;
    Renderer::BoundsFrom from = Renderer::BoundsFrom::Anything;
    bool camera = false;
    bool enabled = false;  // enabled, on an active object, neither marked destroying
    bool known = false;    // the bounds hold (kept only for renderers that tell their changes)
    bool visible = false;  // the renderer's isVisible
  };
  /// Finds the enabled cameras and renderers of active objects (object creation order, components
  /// in object order); with `sorting`, with what their drawing order needs.
  void Gather(World& world, bool sorting);
  void List(World& world);
  /// Lists the cameras and renderers of the objects added since, and drops those freed.
  void ListChanges(World& world);
  /// Drops the emptied entries, the others moving up.
  void Compact();
  void ListObject(SceneObject& object);
  /// Reads whether the listed camera or renderer is enabled on an active object, and its layer.
  void ReadFlags(size_t slot);
  /// The enabled cameras and renderers, in listed order.
  void ListEnabled();
  /// Bounds kept from a sprite library or meshes that changed since are forgotten.
  void ForgetAll(Renderer::BoundsFrom from);
  void CheckSprites();
  void PoseChanged(Transform& transform) override;
  /// The renderer's place in the list (listed_.size() when it is not listed).
  size_t SlotOf(const Renderer& renderer) const;
  /// Before listed_'s places move: the last frame's visible renderers as references.
  void KeepVisible();
  /// Keeps the renderers the camera sees in sorted_ (and marks them seen); with `nearby`, the
  /// others within a view's size of its edges, which it may see soon, in nearby_.
  void Cull(const Camera& camera, bool nearby = false);
  /// Marks the renderers some camera sees, each one's bounds asked once (a frame without pixels).
  void See();
  /// Works out the kept bounds of a renderer that tells its changes.
  void Bound(size_t slot);
  void DrawCamera(const Camera& camera, float dt);
  void UpdateVisibility();
  void DrawEntry(const Entry& e, RenderContext& context);

  std::unique_ptr<RenderBackend> backend_;
  std::vector<Camera*> cameras_;
  std::vector<Entry> renderers_;
  std::vector<Entry> sorted_;
  std::vector<Renderer*> nearby_;
  std::vector<Listed> listed_;
  std::vector<Seen> seen_;
  // The places of the renderers freed since the list was last read for freed entries (cameras
  // are few and asked in place), and how many entries were emptied since it was last compacted.
  std::vector<size_t> freed_;
  size_t emptied_ = 0;
  bool askEveryEntry_ = false;
  std::vector<size_t> cameraSlots_;
  const World* listedWorld_ = nullptr;
  uint64_t listedContents_ = 0;
  // The listed cameras and renderers (positions in listed_) enabled on active objects, in listed
  // order, and whether they are to be found again; whether listed_ moved since the visible list
  // was taken.
  std::vector<Camera*> enabledCameras_;
  std::vector<size_t> enabled_;
  bool flagsKnown_ = false;
  bool slotsMoved_ = true;
  uint64_t meshChanges_ = 0;
  unsigned spriteGeneration_ = 0;
  bool spritesChecked_ = false;
  // Objects added since the last listing (at the end of the world's list, so of the listing too),
  // and whether a camera or renderer came to an object listed before, which only a new listing places.
  std::vector<Ref<SceneObject>> added_;
  bool relist_ = false;
  struct View {
    Rect rect;
    float xMax, yMax;
  };
  std::vector<View> views_;
  std::vector<uint32_t> masks_;
  std::vector<std::pair<Ref<Component>, LaterWork>> later_;
  // The renderers seen in the last frame, in the order found, by their places in listed_; taken as
  // references when the places move before the frame compares (freed ones then read empty).
  std::vector<size_t> visibleSlots_;
  std::vector<Ref<Component>> movedVisible_;
  // Weak: a hook may destroy a renderer whose own change comes later in the list.
  std::vector<Ref<Renderer>> changed_;
  std::vector<Ref<Component>> targets_;
  long long frame_ = 0;
  bool toPresent_ = false;
  Drawing drawing_ = Drawing::EveryFrame;
  bool asked_ = false;
  bool drawingFrame_ = true;
  int drawn_ = 0;
  int camerasDrawn_ = 0;
  DrawListener listener_;
};

}  // namespace engine
