/*
 * Builds a scene object around its transform and component list, and carries active-flag changes
 * down the tree. The transform is made first and sits in slot 0 of components_, which owns it.
 * Components attached while the object is awake and active get OnCreate and OnEnable on the spot.
 * On an object still being built they are just registered. The hook mask is a running union of the
 * components' own masks, so it has to be rebuilt when components go.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <atomic>

namespace engine {
namespace {

// Worlds may live on several threads (tests): the count is shared, and reading it too often is harmless.
std::atomic<uint64_t> theHooksGained{0};

}  // namespace

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
  auto transform = std::make_unique<Transform>();
  transform_ = transform.get();
  transform->object_ = this;
  transform->kind_ = ComponentKinds::Of(typeid(Transform));
  components_.push_back(std::move(transform));
}

SceneObject::~SceneObject() = default;

// The parent and the children point at the transform they were linked to, and the old one is freed
// here, so a linked object keeps what it has and an error is logged.
void SceneObject::ReplaceTransform(std::unique_ptr<Transform> transform) {
  if (transform_->parent() || !transform_->children().empty()) {
    Log::Error("SceneObject::ReplaceTransform: \"" + name_ + "\" already has a parent or children");
    return;
  }
  transform->object_ = this;
  transform->kind_ = ComponentKinds::Of(typeid(*transform));
  // Counting on from the old one's, so nothing kept from the old pose passes for the new one's.
  transform->poseCount_ = transform_->poseVersion();
  transform->poseListener_ = transform_->poseListener_;
  transform->poseListenerTag_ = transform_->poseListenerTag_;
  transform->UpdateHeeds();
  // Through the setters rather than by copying fields: each ends in MarkDirty and raises the
  // count, so an old version of 7 becomes 10 here.
  transform->SetLocalPosition(transform_->localPosition());
  transform->SetLocalRotation(transform_->localRotation());
  transform->SetLocalScale(transform_->localScale());
  transform_ = transform.get();
  // Frees the old transform, so everything taken from it must be read before this line.
  components_[0] = std::move(transform);
}

// The root's sceneId_ decides. A child's own field may be out of date until Transform::SetParent
// writes it on leaving a parent.
int SceneObject::sceneId() const {
  const Transform* t = transform_;
  while (t->parent()) t = t->parent();
  return t->object().sceneId_;
}

void SceneObject::SetActive(bool active) {
  activeSelf_ = active;
  bool parentActive = transform_->parent() ? transform_->parent()->object().activeInHierarchy_ : true;
  UpdateActiveInHierarchy(parentActive);
}

// An unchanged result ends the walk, so a branch that was off for its own reasons runs no hooks.
// Switching off goes parent first, one object at a time.
void SceneObject::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  if (now) {
    // The whole branch reads as active before any of its components is enabled, so that an
    // OnEnable may start a routine on (or play an animation of) an object further down.
    std::vector<SceneObject*> activated;
    MarkActiveInHierarchy(activated);
    // The flag is checked again because a hook run earlier in this loop may have switched a later
    // object off.
    for (SceneObject* object : activated)
      if (object->awake_ && object->activeInHierarchy_) world_->OnActiveChanged(*object, true);
    return;
  }
  activeInHierarchy_ = false;
  FlagsChanged();
  if (awake_) world_->OnActiveChanged(*this, false);
  // Children read their parent's flag as it is now; copy the list since hooks may reparent.
  auto children = transform_->children();
  for (Transform* child : children) child->object().UpdateActiveInHierarchy(false);
}

// A child whose own flag is off is passed over with everything below it.
void SceneObject::MarkActiveInHierarchy(std::vector<SceneObject*>& activated) {
  activeInHierarchy_ = true;
  FlagsChanged();
  activated.push_back(this);
  for (Transform* child : transform_->children()) {
    SceneObject& object = child->object();
    if (object.activeSelf_ && !object.activeInHierarchy_) object.MarkActiveInHierarchy(activated);
  }
}

uint64_t SceneObject::hooksGained() { return theHooksGained.load(std::memory_order_relaxed); }

void SceneObject::FlagsChanged() { world_->TellFlagsChanged(*this); }

Component* SceneObject::Attach(std::unique_ptr<Component> component, unsigned hooks) {
  Component* raw = component.get();
  raw->object_ = this;
  raw->kind_ = ComponentKinds::Of(typeid(*raw));
  raw->hooks_ = hooks;
  // Just a bit not yet in the mask counts: a mask of 0101 given 0110 gains 0010, and the counter
  // goes up by one.
  if (hooks & ~hooks_) theHooksGained.fetch_add(1, std::memory_order_relaxed);
  hooks_ |= hooks;
  components_.push_back(std::move(component));
  world_->Register(*raw);
  if (awake_ && activeInHierarchy_) {
    raw->created_ = true;
    raw->OnCreate();
    // OnCreate may have disabled or destroyed the component, switched the object off or already
    // started the component, so all of that is checked before OnEnable.
    if (raw->enabled_ && !raw->destroyed_ && activeInHierarchy_ && !raw->running_) {
      raw->running_ = true;
      raw->OnEnable();
    }
  }
  return raw;
}

bool SceneObject::SendMessage(std::string_view message, const std::any& argument) {
  // By index, with the size read anew, since OnMessage may attach a component and so move the
  // vector's storage.
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->destroyed_ && c->OnMessage(message, argument)) return true;
  }
  return false;
}

bool SceneObject::SendMessageUpwards(std::string_view message, const std::any& argument) {
  for (Transform* t = transform_; t; t = t->parent())
    if (t->object().SendMessage(message, argument)) return true;
  return false;
}

void SceneObject::RemoveDestroyedComponents() {
  std::erase_if(components_, [](const std::unique_ptr<Component>& c) { return c->destroyed_; });
  // Rebuilt from nothing, because a hook of a removed component may still be overridden by one
  // that stays.
  hooks_ = 0;
  for (const auto& c : components_) hooks_ |= c->hooks_;
}

void SceneObject::SetLayer(int layer) {
  if (layer == layer_) return;
  layer_ = layer;
  FlagsChanged();
  // A layer change goes to the watcher directly, whether or not the pose is already marked dirty.
  if (Transform::Watcher* watcher = transform_ ? transform_->watcher() : nullptr) watcher->TransformChanged(*transform_);
}

}  // namespace engine
