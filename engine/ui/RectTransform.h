#pragma once
// The rectangle transform of widgets. A widget's rectangle hangs on anchors in its parent's
// rectangle (0..1 of the parent's width and height); its pivot (0..1 of its own size) sits at the
// anchored position from the anchors' reference point, and its size is the anchors' span plus
// sizeDelta.
//
// Units are canvas units, y up, in the parent's local space. The local position of the underlying
// transform always matches: setting either the anchored position or the local position moves the
// other, and a change of the parent's size moves the children that hang on it.
//
// Content: an object's "rect": {"anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
// "anchoredPosition": [x, y], "sizeDelta": [w, h]}.
#include <array>

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

/// The corners of a rectangle of a transform's local space in world space: lower left, upper left,
/// upper right, lower right.
std::array<Vector3, 4> WorldCornersOf(const Transform& transform, const Rect& local);

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() {
    isRect_ = true;
    SetMovesWithParent(true);  // nothing worked out yet
  }
  /// The transform as a rectangle; nullptr when it is none (or null).
  static RectTransform* Of(Transform* t) { return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr; }
  static const RectTransform* Of(const Transform* t) {
    return t && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
  }

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetSizeDelta(Vector2 v);
  /// The lower-left and upper-right corners of the rectangle relative to the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  /// Makes the rectangle this wide or tall, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  /// The rectangle in local space: its minimum corner is -pivot × size.
  Rect rect() const;
  Vector2 size() const;
  /// The parent's rectangle transform, or nullptr when the parent is a plain transform or none.
  RectTransform* parentRect() const;
  /// The four corners in world space: lower left, upper left, upper right, lower right.
  std::array<Vector3, 4> GetWorldCorners() const;
  /// Whether a world point (z ignored) falls inside the rectangle.
  bool ContainsWorldPoint(Vector2 world) const;
  /// A world point in this rectangle's local space (the pivot is the origin).
  Vector2 WorldToLocal(Vector2 world) const;

  /// Writes the local position from the anchored position again, here and below. Content writes
  /// the fields directly (which marks the rectangle stale); the engine calls this when such a tree
  /// comes alive and in the next widget pass, so it is only needed by code that reads positions in
  /// between.
  void ApplyLayout(bool andChildren = true);

  template <class V>
  void Fields(V& v) {
    MarkLayoutStale();
    v("anchorMin", anchorMin_);
    v("anchorMax", anchorMax_);
    v("pivot", pivot_);
    v("anchoredPosition", anchoredPosition_);
    v("sizeDelta", sizeDelta_);
  }

  /// Makes an object with a rectangle transform under a parent (nullptr: at the root).
  static RectTransform& Create(World& world, std::string name, Transform* parent = nullptr);

 protected:
  void OnCreate() override { ApplyLayout(); }
  void OnTransformChanged() override;
  void OnParentChanged() override;

 private:
  /// The point of the parent's rectangle from which the anchored position counts.
  Vector2 AnchorReference() const;
  Vector2 ParentSize() const;
  Rect ParentRectOrEmpty() const;
  void ApplyPosition();
  void ApplyChildren();
  bool UpToDate() const;

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_{};
  Vector2 sizeDelta_{100, 100};

  // What the local position was last written from, so that direct field writes (content, clones)
  // are noticed and a local position set from outside is told from one of ours.
  Vector2 appliedLocal_{};
  Vector2 appliedAnchored_{};
  Vector2 appliedReference_{};
  bool applying_ = false;
  bool applied_ = false;
};

}  // namespace engine
