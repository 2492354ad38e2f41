#pragma once
// The pose of a scene object in its parent's space: position, rotation about z in degrees
// (counter-clockwise positive) and scale. World values compose up the parent chain.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform : public Component {
 public:
  Transform() = default;

  Transform* parent() const { return parent_; }
  /// Moves this object under a new parent (nullptr: to the root). With keepWorld the world pose
  /// stays as it is; otherwise the local values stay.
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  Transform* GetChild(size_t index) const { return index < children_.size() ? children_[index] : nullptr; }
  /// A descendant by name ("Wheel") or by path of names ("Body/Wheel"); nullptr when there is none.
  Transform* Find(std::string_view path) const;
  /// Position among the parent's children; changing it changes the drawing order of widgets.
  size_t GetSiblingIndex() const;
  void SetSiblingIndex(size_t index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  bool IsChildOf(const Transform& ancestor) const;
  Transform& root();

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 position);
  float localRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 scale);

  Vector3 position() const;
  void SetPosition(Vector3 position);
  /// position().z alone, without turning anything (depth filters ask it of many transforms).
  float worldDepth() const;
  /// World rotation about z in degrees (the sum of the chain's rotations).
  float rotation() const;
  void SetRotation(float degrees);
  /// World scale (the product of the chain's scales).
  Vector3 lossyScale() const;

  Vector3 TransformPoint(Vector3 local) const;
  /// TransformPoint of each point in place, the chain walked and each rotation turned once for all
  /// of them (a rectangle's corners), every point coming out as TransformPoint gives it.
  void TransformPoints(std::span<Vector3> points) const;
  /// The same for four points' x and y alone (a rectangle's corners), each as TransformPoints
  /// gives it.
  void TransformPointsXY(std::span<float, 4> xs, std::span<float, 4> ys) const;
  Vector3 InverseTransformPoint(Vector3 world) const;
  Vector2 TransformDirection(Vector2 local) const;
  Vector2 InverseTransformDirection(Vector2 world) const;
  Vector2 right() const;
  Vector2 up() const;
  void Translate(Vector3 delta) { SetPosition(position() + delta); }
  void Rotate(float degrees) { SetLocalRotation(localRotation_ + degrees); }

  /// Set when someone other than the physics moved this transform or one above it; the physics
  /// moves the bodies below a dirty transform to their new pose before it steps.
  bool poseDirty() const { return poseDirty_; }
  void ClearPoseDirty() { poseDirty_ = false; }
  /// Told when the pose becomes dirty (not again until the mark is cleared) and when the object's
  /// layer changes: the physics watches the transforms of its bodies and colliders this way, so
  /// that it need not look at every one of them before each step.
  class Watcher {
   public:
    virtual void TransformChanged(Transform& transform) = 0;

   protected:
    ~Watcher() = default;
  };
  Watcher* watcher() const { return watcher_; }
  void SetWatcher(Watcher* watcher) {
    watcher_ = watcher;
    UpdateHeeds();
  }
  /// Writes a world pose without marking anything dirty (the physics writing its bodies back).
  void SetWorldPoseQuietly(Vector2 position, float degrees);
  /// Changes whenever the world pose may have: a setter, a new parent, the physics writing a body
  /// back, fields written directly (content, clones), or any of these on a transform above. It
  /// only ever grows, so what is worked out from the world pose can be kept with the count it was
  /// worked out at and used while the count stays. Each transform counts its own changes and a
  /// transform's count is the sum along its chain, so that a change reaches what lies below it
  /// without visiting it (a camera canvas follows its camera each frame with every widget below).
  uint64_t poseVersion() const {
    uint64_t v = 0;
    for (const Transform* t = this; t; t = t->parent_) v += t->poseCount_;
    return v;
  }
  /// Told of a change counted by poseVersion, here or (as the count reaches it) above: the render
  /// pass keeps the bounds of unmoved renderers this way rather than reading every renderer's
  /// transform each frame. Told of the first change only, until it calls ListenAgain (a body
  /// moved by several steps, or by a setter and the physics, is told once). One a transform;
  /// nullptr for none.
  class PoseListener {
   public:
    virtual void PoseChanged(Transform& transform) = 0;

   protected:
    ~PoseListener() = default;
  };
  PoseListener* poseListener() const { return poseListener_; }
  /// `tag` is the listener's own (where it keeps what it knows of the transform).
  void SetPoseListener(PoseListener* listener, size_t tag = 0) {
    poseListener_ = listener;
    poseListenerTag_ = tag;
    poseTold_ = false;
    UpdateHeeds();
  }
  size_t poseListenerTag() const { return poseListenerTag_; }
  void ListenAgain() { poseTold_ = false; }
  /// Whether this is a widget's rectangle (RectTransform), known without a cast (layout asks it of
  /// every widget and its parents each frame).
  bool isRect() const { return isRect_; }

  /// The widget pass lays out only what may have changed: a transform marked stale is laid out
  /// again with everything below it, and `layoutPending` leads the pass down to it from its canvas
  /// (set on every parent up the chain). New transforms, a change of parent and field values
  /// written directly (content, clones) mark it; the rectangle setters lay out at once and need not.
  void MarkLayoutStale();
  bool layoutStale() const { return layoutStale_; }
  bool layoutPending() const { return layoutPending_; }
  /// The widget pass's own bookkeeping: the marks cleared before a transform is laid out, and the
  /// pending mark kept on one that must be visited again next time (a layout group below it).
  void ClearLayoutMarks() { layoutStale_ = layoutPending_ = false; }
  void KeepLayoutPending() { layoutPending_ = true; }

  template <class V>
  void Fields(V& v) {
    MarkLayoutStale();
    PoseChanged();
    if (isRect_) SetMovesWithParent(true);  // its position may be written past the rectangle
    v("position", localPosition_);
    v("rotation", localRotation_);
    v("scale", localScale_);
  }

 protected:
  /// Widgets react to a change of parent or of their own pose.
  virtual void OnTransformChanged() {}
  virtual void OnParentChanged() {}
  void MarkDirty();
  bool isRect_ = false;
  /// A widget's rectangle whose OnTransformChanged would do something when a transform above it
  /// moves (its local position not the one it last worked out); one that would not is passed by.
  void SetMovesWithParent(bool moves) {
    movesWithParent_ = moves;
    UpdateHeeds();
  }

 private:
  friend class SceneObject;
  friend class World;
  /// Counts a change of the world pose here and on every transform below.
  void PoseChanged();
  /// What a change above tells this transform and those below it that heed one.
  void PoseChangedAbove();
  void MarkDirtyHere();
  void MarkDirtyAbove();
  /// Whether this transform heeds a change above it: a listener or a watcher to tell, a rectangle
  /// to put right. `heedsBelow_` counts those here and below, so that a change walks down only
  /// into the branches where something heeds it.
  bool heeds() const { return poseListener_ || watcher_ || movesWithParent_; }
  void UpdateHeeds();
  void CountHeeds(long long delta);
  /// Leaves the parent's children (its world pose's count kept as it stands).
  void LeaveParent();
  void TellPoseListener() {
    if (poseListener_ && !poseTold_) {
      poseTold_ = true;
      poseListener_->PoseChanged(*this);
    }
  }

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_{};
  float localRotation_ = 0;
  Vector3 localScale_{1, 1, 1};
  bool poseDirty_ = false;
  uint64_t poseCount_ = 0;  // this transform's part of poseVersion (wraps; only the sum counts)
  bool heedsCounted_ = false;
  bool movesWithParent_ = false;
  long long heedsBelow_ = 0;
  bool layoutStale_ = true;
  bool layoutPending_ = true;
  Watcher* watcher_ = nullptr;
  PoseListener* poseListener_ = nullptr;
  size_t poseListenerTag_ = 0;
  bool poseTold_ = false;
};

}  // namespace engine
