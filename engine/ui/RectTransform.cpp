/*
 * Works out where a rectangle lies from its anchors, pivot and size delta, and keeps that in step
 * with the transform's local position in both directions. Setters store a value and call
 * ApplyLayout, which rewrites the local position when its inputs have changed and then goes down
 * to the children. A local position set from outside comes back through OnTransformChanged, which
 * derives the anchored position from it. The applied values record the last agreed state, by which
 * the two directions are told apart.
 */
#include "engine/ui/RectTransform.h"

#include <memory>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

ENGINE_REGISTER_COMPONENT_AS(RectTransform, "RectTransform");

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

RectTransform& RectTransform::Create(World& world, std::string name, Transform* parent) {
  SceneObject& object = world.CreateObject(std::move(name));
  // The plain transform is swapped out before anything else, so the reference taken next, and the
  // cast, refer to the new rectangle transform.
  object.ReplaceTransform(std::make_unique<RectTransform>());
  auto& rect = static_cast<RectTransform&>(object.transform());
  if (parent) rect.SetParent(parent, false);
  rect.ApplyLayout();
  return rect;
}

RectTransform* RectTransform::parentRect() const { return Of(parent()); }

// Without a rectangle as parent the size is zero, so the anchors add nothing and sizeDelta alone
// is the size.
Vector2 RectTransform::ParentSize() const {
  RectTransform* p = parentRect();
  return p ? p->size() : Vector2{};
}

Rect RectTransform::ParentRectOrEmpty() const {
  RectTransform* p = parentRect();
  return p ? p->rect() : Rect{};
}

Vector2 RectTransform::size() const { return Mul(ParentSize(), anchorMax_ - anchorMin_) + sizeDelta_; }

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// The pivot picks a point between the two anchors. In a parent spanning x -100 to 100, anchors 0
// and 1 with pivot 0.25 give -100 + 200 * 0.25 = -50.
Vector2 RectTransform::AnchorReference() const {
  Rect p = ParentRectOrEmpty();
  Vector2 origin{p.x, p.y};
  Vector2 span{p.width, p.height};
  Vector2 refMin = origin + Mul(span, anchorMin_);
  Vector2 refMax = origin + Mul(span, anchorMax_);
  return refMin + Mul(refMax - refMin, pivot_);
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition_ - Mul(sizeDelta_, pivot_); }
Vector2 RectTransform::offsetMax() const {
  return anchoredPosition_ + Mul(sizeDelta_, Vector2{1, 1} - pivot_);
}

// Moves the lower-left corner and leaves the upper-right one in place, which is why the position
// takes only the (1 - pivot) part of the change. With size 100, pivot 0.5 and position 0, setting
// -30 gives offset 20, size 80 and position 10: the corners are -30 and still 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Mul(offset, Vector2{1, 1} - pivot_);
  ApplyLayout();
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Mul(offset, pivot_);
  ApplyLayout();
}

// Takes the anchors' span off the wanted size. In a parent 400 wide with anchors 0 and 1, a width
// of 300 stores a sizeDelta of -100. The anchored position is kept, so the rectangle grows or
// shrinks around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
  Vector2 parent = ParentSize();
  if (axis == Axis::Horizontal) sizeDelta_.x = value - parent.x * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = value - parent.y * (anchorMax_.y - anchorMin_.y);
  ApplyLayout();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  anchorMin_ = v;
  ApplyLayout();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  anchorMax_ = v;
  ApplyLayout();
}
// The anchored position is kept, so the rectangle shifts: with both anchors at one point and width
// 100, going from pivot 0.5 to 0 moves its left edge from 50 left of the pivot point onto it.
void RectTransform::SetPivot(Vector2 v) {
  pivot_ = v;
  ApplyLayout();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  anchoredPosition_ = v;
  ApplyLayout();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  sizeDelta_ = v;
  ApplyLayout();
}

std::array<Vector3, 4> WorldCornersOf(const Transform& t, const Rect& r) {
  return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.yMax(), 0}), t.TransformPoint({r.xMax(), r.yMax(), 0}),
          t.TransformPoint({r.xMax(), r.y, 0})};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const { return WorldCornersOf(*this, rect()); }

Vector2 RectTransform::WorldToLocal(Vector2 world) const { return InverseTransformPoint({world, 0}).xy(); }

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
  Rect r = rect();
  Vector2 p = WorldToLocal(world);
  // Inclusive on every edge: a touch on the border of a button still presses it.
  return p.x >= r.x && p.x <= r.xMax() && p.y >= r.y && p.y <= r.yMax();
}

// Comparing the reference point also catches changed anchors, pivot or parent rectangle. A changed
// sizeDelta is not noticed here, as it does not move this pivot.
bool RectTransform::UpToDate() const {
  return applied_ && localPosition().xy() == appliedLocal_ && anchoredPosition_ == appliedAnchored_ &&
         AnchorReference() == appliedReference_;
}

void RectTransform::ApplyPosition() {
  Vector2 reference = AnchorReference();
  Vector2 local = reference + anchoredPosition_;
  // Makes OnTransformChanged ignore this write, which would otherwise be taken for a position set
  // from outside. The depth z is kept.
  applying_ = true;
  Vector3 current = localPosition();
  if (current.xy() != local) SetLocalPosition({local, current.z});
  applying_ = false;
  appliedLocal_ = local;
  appliedAnchored_ = anchoredPosition_;
  appliedReference_ = reference;
  applied_ = true;
  SetMovesWithParent(false);
}

void RectTransform::ApplyChildren() {
  for (Transform* child : children())
    if (auto* rect = Of(child)) rect->ApplyLayout();
}

void RectTransform::ApplyLayout(bool andChildren) {
  if (!UpToDate()) ApplyPosition();
  // Runs even when this position was up to date, because a new size alone still moves the children
  // anchored to it.
  if (andChildren) ApplyChildren();
}

void RectTransform::OnTransformChanged() {
  if (applying_) return;
  Vector2 local = localPosition().xy();
  // The x and y are as last written, so something else changed, such as z. The anchored position
  // stays, and a direct write to it is still pending for the next ApplyLayout.
  if (applied_ && local == appliedLocal_) {
    SetMovesWithParent(false);
    return;
  }
  // Someone placed the transform itself: the anchored position follows it.
  Vector2 reference = AnchorReference();
  anchoredPosition_ = local - reference;
  appliedLocal_ = local;
  appliedAnchored_ = anchoredPosition_;
  appliedReference_ = reference;
  applied_ = true;
  SetMovesWithParent(false);
}

void RectTransform::OnParentChanged() {
  // A move that kept the world pose has already updated the anchored position (above); one that
  // kept the local values keeps the anchored position and hangs the rectangle on the new parent.
  ApplyLayout();
}

}  // namespace engine
