/*
 * Keeps a pose relative to the parent and works out world values on demand by walking the parent
 * chain, so a moved parent needs no writes to its children. A pose's version is the sum of
 * poseCount_ along that chain, and one increment therefore counts for the whole branch below.
 * heedsBelow_ holds how many transforms in a branch, itself included, want to hear of changes,
 * which lets notifications skip silent branches. Reparenting has to keep the version sums, these
 * counts, the active flags and the layout marks right together.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {
namespace {

void Turn(float degrees, float& c, float& s) {
  float r = degrees * kDeg2Rad;
  c = std::cos(r);
  s = std::sin(r);
}

// Positive degrees turn x towards y: (1, 0) by 90 gives about (0, 1). Zero returns the vector
// untouched, free of rounding.
Vector2 RotateVector(Vector2 v, float degrees) {
  if (degrees == 0) return v;
  float c, s;
  Turn(degrees, c, s);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_) return;
  if (parent && parent->object().destroyed_) {
    // Freed at the end of the destroy under way, and this with it or under a freed parent.
    Log::Error("Transform::SetParent: \"" + object().name() + "\" cannot become a child of \"" +
               parent->object().name() + "\", which is destroyed");
    return;
  }
  // Meeting this transform on the way up from the new parent would close a loop, and the walks up
  // the chain would never end.
  for (Transform* p = parent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("Transform::SetParent: \"" + object().name() + "\" cannot become a child of its own descendant");
      return;
    }
  }
  // World pose and scene are read through the old chain, so they must be taken before LeaveParent
  // cuts it.
  Vector3 worldPos = position();
  float worldRot = rotation();
  Vector3 worldScale = lossyScale();
  int scene = object().sceneId();
  LeaveParent();
  parent_ = parent;
  if (parent_) {
    parent_->children_.push_back(this);
    // With a version of 10 and a new parent at 4, the own count becomes 6 and the sum stays 10.
    // MarkDirty below then takes it to 11.
    poseCount_ -= parent_->poseVersion();  // the sum along the new chain as it stood
    parent_->CountHeeds(heedsBelow_);
  } else {
    // Now a root, whose own scene id counts, so it takes the id of the tree it left.
    object().SetSceneId(scene);
  }
  if (keepWorld) {
    Vector3 parentScale = parent_ ? parent_->lossyScale() : Vector3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 gives 3. Under a parent scale of 0 no local
    // value can restore it, so the world scale is kept as it is.
    auto divide = [](float a, float b) { return b == 0 ? a : a / b; };
    localScale_ = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
    localRotation_ = worldRot - (parent_ ? parent_->rotation() : 0.0f);
    localPosition_ = parent_ ? parent_->InverseTransformPoint(worldPos) : worldPos;
  }
  SceneObject& self = object();
  bool parentActive = parent_ ? parent_->object().activeInHierarchy() : true;
  // May run enable or disable hooks, which already find the new parent and local pose in place.
  self.UpdateActiveInHierarchy(parentActive);
  MarkDirty();
  MarkLayoutStale();
  OnParentChanged();
}

// Empty parts are skipped, so "A//B" equals "A/B" and an empty path gives this transform. The
// first child with a matching name is taken without going back: if the first of two "Panel"
// siblings lacks "Ok", then "Panel/Ok" finds nothing.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Transform* next = nullptr;
    for (Transform* child : current->children_)
      if (!child->object().destroying() && child->object().name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return const_cast<Transform*>(current);
}

size_t Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<size_t>(std::find(s.begin(), s.end(), this) - s.begin());
}

// The index applies to the list without this transform: moving A to 1 in A, B, C gives B, A, C.
// Larger values are cut to the end, which SetAsLastSibling relies on. The pose stays the same, so
// nothing is marked dirty.
void Transform::SetSiblingIndex(size_t index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  s.insert(s.begin() + static_cast<std::ptrdiff_t>(std::min(index, s.size())), this);
  OnTransformChanged();
}

void Transform::SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->children_.size() : 0); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::SetLocalPosition(Vector3 p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
  MarkDirty();
}
void Transform::SetLocalScale(Vector3 s) {
  localScale_ = s;
  MarkDirty();
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  MarkDirty();
}

// Angles are summed without wrapping, so the result may lie outside 0 to 360.
float Transform::rotation() const { return localRotation_ + (parent_ ? parent_->rotation() : 0.0f); }

void Transform::SetRotation(float degrees) {
  localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.0f);
  MarkDirty();
}

// Multiplies axis by axis and leaves out the rotations between the levels.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  if (parent_) {
    Vector3 p = parent_->lossyScale();
    s = {s.x * p.x, s.y * p.y, s.z * p.z};
  }
  return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
  TransformPoints({&local, 1});
  return local;
}

// Goes from this transform up to the root, at each level scaling, turning, then moving. With scale
// 2, rotation 90 and position (5, 0), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
// Sine and cosine are taken once per level for all points. Rotation leaves z alone.
void Transform::TransformPoints(std::span<Vector3> points) const {
  for (const Transform* t = this; t; t = t->parent_) {
    // The same steps as RotateVector's, so one point or many come out alike to the bit.
    bool turned = t->localRotation_ != 0;
    float c = 1, s = 0;
    if (turned) Turn(t->localRotation_, c, s);
    const Vector3 scale = t->localScale_, offset = t->localPosition_;
    for (Vector3& p : points) {
      Vector2 v{p.x * scale.x, p.y * scale.y};
      if (turned) v = {v.x * c - v.y * s, v.x * s + v.y * c};
      p = {v.x + offset.x, v.y + offset.y, p.z * scale.z + offset.z};
    }
  }
}

void Transform::TransformPointsXY(std::span<float, 4> xs, std::span<float, 4> ys) const {
  // TransformPoints' steps for x and y alone, four points side by side (the compiler takes them
  // together): each comes out as TransformPoints gives it.
  for (const Transform* t = this; t; t = t->parent_) {
    bool turned = t->localRotation_ != 0;
    float c = 1, s = 0;
    if (turned) Turn(t->localRotation_, c, s);
    const Vector3 scale = t->localScale_, offset = t->localPosition_;
    for (size_t i = 0; i < 4; ++i) {
      float x = xs[i] * scale.x, y = ys[i] * scale.y;
      if (turned) {
        // Held apart because the next line still needs the x from before the turn.
        float turnedX = x * c - y * s;
        y = x * s + y * c;
        x = turnedX;
      }
      xs[i] = x + offset.x;
      ys[i] = y + offset.y;
    }
  }
}

// Undoes TransformPoints from the root down, with the steps reversed: (5, 2) in its example
// becomes (0, 2), then (2, 0), then (1, 0). An axis with scale 0 has no inverse and gives 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Vector3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
  Vector2 v = RotateVector({inParent.x - localPosition_.x, inParent.y - localPosition_.y}, -localRotation_);
  auto divide = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {divide(v.x, localScale_.x), divide(v.y, localScale_.y), divide(inParent.z - localPosition_.z, localScale_.z)};
}

// Directions are turned but not scaled or moved, so their length stays.
Vector2 Transform::TransformDirection(Vector2 local) const { return RotateVector(local, rotation()); }
Vector2 Transform::InverseTransformDirection(Vector2 world) const { return RotateVector(world, -rotation()); }
Vector2 Transform::right() const { return TransformDirection({1, 0}); }
Vector2 Transform::up() const { return TransformDirection({0, 1}); }

// The z of position() without the work for x and y: a local z of 1 under a parent with z scale 2
// at z 3 gives 5.
float Transform::worldDepth() const {
  float z = localPosition_.z;
  for (const Transform* t = parent_; t; t = t->parent_) z = z * t->localScale_.z + t->localPosition_.z;
  return z;
}

// Changes x, y and rotation and keeps the depth, which is read before the local position is
// overwritten. It ends in PoseChanged and not MarkDirty: versions rise and pose listeners hear of
// it, but the dirty mark, the watcher and OnTransformChanged are left out.
void Transform::SetWorldPoseQuietly(Vector2 p, float degrees) {
  Vector3 world{p.x, p.y, worldDepth()};
  localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
  localRotation_ = degrees - (parent_ ? parent_->rotation() : 0.0f);
  PoseChanged();
  // A widget's rectangle puts its own position back at the next widget pass.
  if (isRect_) {
    MarkLayoutStale();
    SetMovesWithParent(true);
  }
}

void Transform::MarkLayoutStale() {
  layoutStale_ = layoutPending_ = true;
  // Stops at the first ancestor already pending, counting on those above it being marked too.
  // SetParent therefore calls this after linking, as the new ancestors may not be marked yet.
  for (Transform* t = parent_; t && !t->layoutPending_; t = t->parent_) t->layoutPending_ = true;
}

void Transform::PoseChanged() {
  ++poseCount_;
  PoseChangedAbove();
}

void Transform::PoseChangedAbove() {
  TellPoseListener();
  for (Transform* child : children_)
    if (child->heedsBelow_ > 0) child->PoseChangedAbove();
}

void Transform::MarkDirty() {
  ++poseCount_;  // and so every count below
  MarkDirtyHere();
  for (Transform* child : children_)
    if (child->heedsBelow_ > 0) child->MarkDirtyAbove();
}

// The watcher is told just when the mark goes from clean to dirty. The pose listener and
// OnTransformChanged hear of each call.
void Transform::MarkDirtyHere() {
  TellPoseListener();
  if (!poseDirty_) {
    poseDirty_ = true;
    if (watcher_) watcher_->TransformChanged(*this);
  }
  OnTransformChanged();
}

void Transform::MarkDirtyAbove() {
  // Below the transform that changed, one that heeds nothing would only mark itself dirty, which
  // no one reads without a watcher (the physics reads the marks of the transforms it watches).
  if (heeds()) MarkDirtyHere();
  // The children are visited even when this transform heeds nothing, since one further down may.
  for (Transform* child : children_)
    if (child->heedsBelow_ > 0) child->MarkDirtyAbove();
}

// Needed after a change to what heeds() depends on. heedsCounted_ remembers what was last added to
// the counts, so a repeated call changes nothing.
void Transform::UpdateHeeds() {
  bool now = heeds();
  if (now == heedsCounted_) return;
  heedsCounted_ = now;
  CountHeeds(now ? 1 : -1);
}

void Transform::CountHeeds(long long delta) {
  if (delta == 0) return;
  for (Transform* t = this; t; t = t->parent_) t->heedsBelow_ += delta;
}

void Transform::LeaveParent() {
  if (!parent_) return;
  // Takes in the old chain's share before the link is cut: an own count of 3 under a parent at 7
  // becomes 10, so the version does not fall back to one seen earlier.
  poseCount_ = poseVersion();
  // The old ancestors lose the count of the whole branch, as its inner links stay. SetParent adds
  // the same number to the new ones.
  parent_->CountHeeds(-heedsBelow_);
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

}  // namespace engine
