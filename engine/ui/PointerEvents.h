#pragma once
// Pointer events of the widget toolkit. A touch (or the mouse as a touch) is cast against the
// widgets under it; the topmost widget that takes touches is hit, and each event goes to the
// first object from the hit one up its parent chain that has a component handling it. A component
// handles an event by also deriving from the matching handler interface:
//
//   class CellContainer : public engine::Component, public engine::PointerDownHandler,
//                         public engine::PointerUpHandler { ... };
//
// Order for one touch: enter (down the chain that became hovered) and down when it lands; drag
// begins once it has moved the drag threshold, then drag on each move; when it lifts: up to the
// object that got down, click when it lifts over that same object and no drag took the press
// away, end-drag, and exit.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class SceneObject;

struct PointerEventData {
  /// Finger id (the mouse is -1).
  int pointerId = 0;
  /// Screen points: pixels from the lower-left corner, y up.
  Vector2 position;
  Vector2 pressPosition;
  /// Movement since the previous event of this pointer.
  Vector2 delta;
  bool dragging = false;
  /// Still a click when it lifts (no drag took the press away).
  bool eligibleForClick = false;
  /// The objects that took part: the one hovered, the one that got down, the one dragging, and
  /// the widget that was hit when it landed.
  Ref<SceneObject> pointerEnter;
  Ref<SceneObject> pointerPress;
  Ref<SceneObject> pointerDrag;
  Ref<SceneObject> rawPointerPress;
  /// The widget under the pointer now, and the point hit in its canvas's world space.
  Ref<SceneObject> hit;
  Vector3 worldPosition;
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& event) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& event) = 0;
};
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& event) = 0;
};
class PointerEnterHandler {
 public:
  virtual ~PointerEnterHandler() = default;
  virtual void OnPointerEnter(PointerEventData& event) = 0;
};
class PointerExitHandler {
 public:
  virtual ~PointerExitHandler() = default;
  virtual void OnPointerExit(PointerEventData& event) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& event) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& event) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& event) = 0;
};

}  // namespace engine
