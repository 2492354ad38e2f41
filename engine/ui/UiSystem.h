#pragma once
// The widget pass of a world. In the input phase of each frame it lays out every canvas (as far
// as something in it changed) and older-toolkit root for the current screen, then sends the
// touches to the widgets. The layers
// draw themselves as renderers of the render pass (overlays after the cameras); the
// immediate-mode GUI draws after them, in the OnGui calls.
//
// Touches come from a UiInputSource: by default the engine's input (Input::touches, with typed
// text from the keys), in tests a fake.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UiDraw.h"

namespace engine {

class Canvas;
class Graphic;
class GuiState;

/// One touch as the widgets see it. Positions are screen points (lower left, y up).
struct UiTouch {
  enum class Phase { Began, Moved, Stationary, Ended, Canceled };
  int id = 0;
  Vector2 position;
  Phase phase = Phase::Began;
};

/// Where the widgets' touches and typed text come from.
class UiInputSource {
 public:
  virtual ~UiInputSource() = default;
  /// The touches of this frame (each id at most once).
  virtual std::vector<UiTouch> Touches() = 0;
  /// Text typed this frame, and how many times backspace was pressed (text fields of the GUI).
  virtual std::string TypedText() { return {}; }
  virtual int Backspaces() { return 0; }
};

/// One widget under a point, with the point in its canvas's world space.
struct UiHit {
  SceneObject* object = nullptr;
  Vector3 worldPosition;
};

/// A tree of widgets that lays out, draws and takes touches as one: a canvas, or a root of the
/// older toolkit.
class UiLayer {
 public:
  virtual ~UiLayer() = default;
  /// Drawn after the world cameras (true) or as part of a camera's picture.
  virtual bool overlay() const = 0;
  /// Of layers drawn by cameras: the drawing camera's depth (higher draws later).
  virtual float cameraDepth() const { return 0; }
  virtual int layerOrder() const = 0;
  virtual void UpdateLayout(Vector2 screenSize) = 0;
  /// Adds the layer's items in drawing order.
  virtual void CollectDraw(UiDrawList& list) const = 0;
  /// Appends the widgets under a screen point that take touches, lowest first.
  virtual void Raycast(Vector2 screenPoint, std::vector<UiHit>& hits) const = 0;
};

class UiSystem final : public System {
 public:
  UiSystem();
  ~UiSystem() override;

  /// The world's widget pass, made on first use (after the input system, whose touches it reads).
  static UiSystem& Of(World& world);

  /// The screen in pixels (the drawing target's size).
  Vector2 screenSize() const;

  /// Replaces where touches come from (nullptr: the engine's input again).
  void SetInputSource(std::shared_ptr<UiInputSource> source);
  UiInputSource* inputSource() const { return source_.get(); }
  const std::shared_ptr<UiInputSource>& sharedInputSource() const { return source_; }

  /// Movement in screen pixels after which a press becomes a drag.
  float dragThreshold = 10;

  // Layers register themselves while enabled.
  void AddCanvas(Canvas& canvas);
  void RemoveCanvas(Canvas& canvas);
  void AddLayer(UiLayer& layer, const Object& owner);
  void RemoveLayer(const UiLayer& layer);

  /// Lays every layer out for the current screen (the input phase does it each frame; a canvas
  /// lays out again only the widgets marked since, see Transform::MarkLayoutStale).
  void UpdateLayout();
  /// The widgets under a screen point, topmost first.
  std::vector<UiHit> RaycastAll(Vector2 screenPoint);
  /// The topmost widget under a screen point, or nullptr.
  SceneObject* Raycast(Vector2 screenPoint);

  /// Handles the touches of this frame now (the input phase calls it).
  void ProcessTouches(const std::vector<UiTouch>& touches);
  /// The pointer being tracked for a finger id, or nullptr.
  const PointerEventData* Pointer(int id) const;

  /// What every layer draws now, in drawing order (the render pass draws the same, layer by
  /// layer; tests read this list).
  UiDrawList CollectDraw();

  /// The immediate-mode GUI's state for this world.
  GuiState& gui() { return *gui_; }

  void OnInput() override;
  void OnDraw() override;

 private:
  struct Entry {
    UiLayer* layer;
    std::shared_ptr<Object::Cell> cell;  // the owner; a dead owner drops the entry
    long long order;
  };
  std::vector<Entry> SortedLayers();
  void Track(const UiTouch& touch);

  std::shared_ptr<UiInputSource> source_;
  std::vector<Entry> layers_;
  std::map<const Canvas*, std::unique_ptr<UiLayer>> canvasLayers_;
  long long nextOrder_ = 0;
  std::map<int, PointerEventData> pointers_;
  std::unique_ptr<GuiState> gui_;
};

}  // namespace engine
