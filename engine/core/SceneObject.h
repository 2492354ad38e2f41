#pragma once
// A scene object: a name, a tag, a physics layer, an active flag, a transform and components.
// The world owns scene objects; everything else holds a Ref.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentKinds.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class SceneObject final : public Object {
 public:
  SceneObject(World& world, std::string name);
  ~SceneObject() override;

  World& world() const { return *world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  /// The object's own flag.
  bool activeSelf() const { return activeSelf_; }
  /// Its own flag and every ancestor's.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  /// Replaces the plain transform by a derived kind (widgets use a rectangle transform). Only
  /// before the object has children or a parent.
  void ReplaceTransform(std::unique_ptr<Transform> transform);

  /// The scene the object belongs to (its root's scene).
  int sceneId() const;
  void SetSceneId(int id) { sceneId_ = id; }
  bool destroying() const { return destroying_; }

  template <class T, class... A>
  T* AddComponent(A&&... args) {
    auto component = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = component.get();
    Attach(std::move(component), HooksOf<T>());
    return raw;
  }
  /// Attaches a component made elsewhere (the registry); `hooks` as HooksOf<T>().
  Component* Attach(std::unique_ptr<Component> component, unsigned hooks);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = ComponentKinds::Cast<T>(c.get()); t && !c->destroyed_) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = ComponentKinds::Cast<T>(c.get()); t && !c->destroyed_) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return t;
    return AddComponent<T>();
  }
  /// This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  /// This object first, then its ancestors.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The hooks (Component::Hook) that any of its components overrides, running or not: an object
  /// whose components hear no contacts need not be searched for a listener.
  unsigned hooks() const { return hooks_; }
  /// Counts the times any object's hooks() gained a hook: what was read of them holds while this stays.
  static uint64_t hooksGained();

  /// Sends a message by name to this object, then up the parent chain, until a component answers.
  /// Returns whether one did; nobody answering is fine.
  bool SendMessageUpwards(std::string_view message, const std::any& argument = {});
  /// Sends a message to this object's components only.
  bool SendMessage(std::string_view message, const std::any& argument = {});

 private:
  friend class World;
  friend class Transform;
  friend class Component;
  void UpdateActiveInHierarchy(bool parentActive);
  /// Sets the flag on this object and its shown descendants, listing them parent first.
  void MarkActiveInHierarchy(std::vector<SceneObject*>& activated);
  void RemoveDestroyedComponents();
  /// Tells the world's systems (System::OnFlagsChanged).
  void FlagsChanged();

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int sceneId_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool destroyed_ = false;  // its hooks have run; freed at the end of the frame
  bool awake_ = false;  // false while a scene or template is still being built
  std::vector<std::unique_ptr<Component>> components_;
  unsigned hooks_ = 0;
  Transform* transform_ = nullptr;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
  if (includeInactive || activeInHierarchy_)
    if (T* t = GetComponent<T>()) return t;
  for (Transform* child : transform_->children()) {
    if (T* t = child->object().GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy_) return out;
  for (T* t : GetComponents<T>()) out.push_back(t);
  for (Transform* child : transform_->children()) {
    auto more = child->object().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* found = t->object().GetComponent<T>()) return found;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace engine
