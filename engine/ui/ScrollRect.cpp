/*
 * Moves a content rectangle inside a view by dragging, inertia and spring-back. Bounds are
 * measured in the view's local space, where Offset tells how far a planned move would leave the
 * content out of range. Drag events place the content directly; once a frame OnLateFrame moves it
 * when no drag is on, or measures its speed when one is, and then reports a changed position. Both
 * paths end in MoveContent, which writes the content's anchored position.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ScrollRect);

namespace {
float& At(Vector2& v, int axis) { return axis ? v.y : v.x; }
float At(const Vector2& v, int axis) { return axis ? v.y : v.x; }

/// How far an elastic overshoot of `over` shows: less and less as it grows.
float RubberDelta(float over, float viewSize) {
  if (viewSize <= 0) return over;
  // Nears viewSize but does not reach it. In a view of 400, an overshoot of 100 shows as about 48
  // and one of 1000 as about 232.
  return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.0f : 1.0f);
}
}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return RectTransform::Of(&transform());
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  RectTransform* view = View();
  if (!view) return {};
  Rect r = view->rect();
  return {{r.x, r.y}, {r.xMax(), r.yMax()}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* view = View();
  RectTransform* c = content.get();
  if (!view || !c) return {};
  // Starts inside out so that the first corner sets both ends. Taking all four corners also covers
  // content that is rotated or scaled against the view.
  Bounds b{{1e30f, 1e30f}, {-1e30f, -1e30f}};
  for (Vector3 corner : c->GetWorldCorners()) {
    Vector2 p = view->WorldToLocal(corner.xy());
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

Vector2 ScrollRect::Offset(Vector2 delta) const {
  Vector2 offset;
  RectTransform* c = content.get();
  if (!c || movementType == MovementType::Unrestricted) return offset;
  Bounds view = ViewBounds();
  Bounds bounds = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (!(axis ? vertical : horizontal)) continue;
    float min = At(bounds.min, axis) + At(delta, axis);
    float max = At(bounds.max, axis) + At(delta, axis);
    float excess = At(view.size(), axis) - At(bounds.size(), axis);
    // Padding the span to the view's size leaves one resting place. Content 40 wide in a view from
    // 0 to 100 has 60 to spare; with pivot 0.5 it rests at 30 to 70.
    if (excess > 0) {
      // Smaller than the view: it is held where its pivot says.
      float pivot = At(c->pivot(), axis);
      min -= excess * pivot;
      max += excess * (1 - pivot);
    }
    // Closes a gap at the upper end or else at the lower one. With the view at 0 to 100 and
    // content at 10 to 210, the offset is -10.
    if (max < At(view.max, axis)) At(offset, axis) = At(view.max, axis) - max;
    else if (min > At(view.min, axis)) At(offset, axis) = At(view.min, axis) - min;
  }
  return offset;
}

float ScrollRect::Normalized(int axis) const {
  Bounds view = ViewBounds();
  Bounds bounds = ContentBounds();
  float range = At(bounds.size(), axis) - At(view.size(), axis);
  // Nothing to scroll, and dividing by the range would fail or flip the sign, so the answer is one
  // of the two ends.
  if (range <= 0) return At(view.min, axis) > At(bounds.min, axis) ? 1.0f : 0.0f;
  // With the view at 0 to 100 and content at -50 to 250, this is 50 / 200 = 0.25.
  return (At(view.min, axis) - At(bounds.min, axis)) / range;
}

float ScrollRect::horizontalNormalizedPosition() const { return Normalized(0); }
float ScrollRect::verticalNormalizedPosition() const { return Normalized(1); }

void ScrollRect::MoveContent(Vector2 viewDelta) {
  RectTransform* c = content.get();
  RectTransform* view = View();
  if (!c || !view || viewDelta == Vector2{}) return;
  Vector2 delta = viewDelta;
  // The anchored position counts in the parent's space, so the move is converted when that is not
  // the view. Subtracting two converted points drops the translation and keeps rotation and scale.
  if (c->parent() && c->parent() != view) {
    Vector3 a = c->parent()->InverseTransformPoint(view->TransformPoint({0, 0, 0}));
    Vector3 b = c->parent()->InverseTransformPoint(view->TransformPoint({viewDelta, 0}));
    delta = (b - a).xy();
  }
  c->SetAnchoredPosition(c->anchoredPosition() + delta);
}

void ScrollRect::SetNormalized(int axis, float value) {
  Bounds view = ViewBounds();
  Bounds bounds = ContentBounds();
  float range = At(bounds.size(), axis) - At(view.size(), axis);
  // The inverse of Normalized: 0.25 with a range of 200 puts the content's lower end 50 below the
  // view's. The value is not clamped here.
  float wantedMin = At(view.min, axis) - value * range;
  Vector2 delta;
  At(delta, axis) = wantedMin - At(bounds.min, axis);
  MoveContent(delta);
  velocity_ = {};
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
void ScrollRect::SetNormalizedPosition(Vector2 value) {
  // The second call measures the bounds afresh, so it builds on the first move.
  SetNormalized(0, value.x);
  SetNormalized(1, value.y);
}

Vector2 ScrollRect::ViewPoint(Vector2 screen) const {
  RectTransform* view = View();
  if (!view) return screen;
  Canvas* canvas = Canvas::Find(*view);
  // Without a canvas the screen point is taken as a world point.
  return view->WorldToLocal(canvas ? canvas->ScreenToWorld(screen) : screen);
}

void ScrollRect::OnBeginDrag(PointerEventData& event) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  // From where the finger landed, so the content stays under it once the drag threshold is passed.
  pointerStart_ = ViewPoint(event.pressPosition);
  Bounds b = ContentBounds();
  contentStart_ = b.min;
}

void ScrollRect::OnDrag(PointerEventData& event) {
  if (!dragging_ || !content) return;
  // Counted from the start of the drag rather than the last event, so the shortening of an
  // overshoot does not add up from one event to the next.
  Vector2 moved = ViewPoint(event.position) - pointerStart_;
  if (!horizontal) moved.x = 0;
  if (!vertical) moved.y = 0;
  // Where the content's lower-left corner goes in view space, then kept in range.
  Vector2 delta = contentStart_ + moved - ContentBounds().min;
  Vector2 offset = Offset(delta);
  delta += offset;
  // The delta is now cut at the limit; this gives back the damped part of the overshoot. Pulling
  // 100 past the left end of a view 400 wide has offset -100 and moves the content about 48.
  if (movementType == MovementType::Elastic) {
    Vector2 viewSize = ViewBounds().size();
    for (int axis = 0; axis < 2; ++axis)
      if (At(offset, axis) != 0) At(delta, axis) -= RubberDelta(At(offset, axis), At(viewSize, axis));
  }
  MoveContent(delta);
}

// The velocity is kept, and OnLateFrame carries on with it as the flick.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
  // Keeps the first drag after enabling from measuring speed against an old position.
  havePrevious_ = false;
}

void ScrollRect::OnLateFrame() {
  RectTransform* c = content.get();
  if (!c) return;
  float dt = Time::unscaledDeltaTime();
  if (!dragging_ && dt > 0) {
    Vector2 offset = Offset({});
    Vector2 move;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        // Spring back into range.
        float share = elasticity > 0 ? std::min(1.0f, dt / elasticity) : 1.0f;
        At(move, axis) = At(offset, axis) * share;
        At(velocity_, axis) = 0;
      } else if (inertia) {
        // The power of dt makes the slowdown independent of the frame rate. Speeds under one unit
        // per second become zero, as decay alone would not end.
        At(velocity_, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(At(velocity_, axis)) < 1) At(velocity_, axis) = 0;
        At(move, axis) = At(velocity_, axis) * dt;
      } else {
        At(velocity_, axis) = 0;
      }
    }
    // Shortens the move so that it ends at the limit.
    if (movementType == MovementType::Clamped) move += Offset(move);
    MoveContent(move);
  }
  Vector2 now = ContentBounds().min;
  if (dragging_ && inertia && dt > 0 && havePrevious_) {
    Vector2 measured = (now - previousPosition_) / dt;
    // Blends in the measured speed, a fifth of it in a 0.02 s frame, so one jerky frame does not
    // decide the flick.
    velocity_ = Vector2::Lerp(velocity_, measured, std::min(1.0f, dt * 10));
  }
  previousPosition_ = now;
  havePrevious_ = true;
  Vector2 normalized = normalizedPosition();
  // Compares with the last reported value, so moves made by code are reported here too, at most
  // once a frame.
  if (normalized != lastNormalized_) {
    lastNormalized_ = normalized;
    onValueChanged.Raise(normalized);
  }
}

}  // namespace engine
