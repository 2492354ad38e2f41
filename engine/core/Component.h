#pragma once
// Components are the behaviour on scene objects. The engine calls their hooks at fixed moments of
// the frame (see World.h for the order); a component overrides only what it needs.
#include <any>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class World;
class Collider2D;
struct Collision2D;

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  /// Enabled components of active objects run their hooks. Switching calls OnEnable/OnDisable.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled, and its object active in the hierarchy.
  bool isActiveAndEnabled() const;
  /// Destroy was asked for; the component goes at the end of the frame.
  bool destroying() const { return destroying_; }

  template <class T>
  T* GetComponent() const;

  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle) { handle.Stop(); }
  void StopAllRoutines();

  // Hooks. Each says when the engine calls it.

  /// Once, when the component first lives on an active object (after a scene's or template's
  /// field values and references are all set).
  virtual void OnCreate() {}
  /// Each time the component becomes enabled on an active object (after OnCreate the first time).
  virtual void OnEnable() {}
  /// Once, before the first OnFrame in which the component runs.
  virtual void OnStart() {}
  /// Every frame while enabled and active.
  virtual void OnFrame() {}
  /// Every physics step (fixed delta) while enabled and active, before the world steps.
  virtual void OnPhysicsStep() {}
  /// Every frame after all OnFrame calls and frame routines, ordered by LateFramePriority (low first).
  virtual void OnLateFrame() {}
  virtual int LateFramePriority() const { return 0; }
  /// Each time the component stops running: disabled, object deactivated, or before OnDestroy.
  virtual void OnDisable() {}
  /// Once, when the component is destroyed (with its object, its scene, or alone).
  virtual void OnDestroy() {}
  /// Contacts and triggers, dispatched after the physics step that found them.
  virtual void OnContactBegin(const Collision2D&) {}
  virtual void OnContactStay(const Collision2D&) {}
  virtual void OnContactEnd(const Collision2D&) {}
  virtual void OnTriggerBegin(Collider2D&) {}
  virtual void OnTriggerStay(Collider2D&) {}
  virtual void OnTriggerEnd(Collider2D&) {}
  /// When a renderer of the object becomes visible to some camera, or to none.
  virtual void OnVisible() {}
  virtual void OnInvisible() {}
  /// The app went to the background (true) or came back (false).
  virtual void OnAppPause(bool) {}
  /// The app's window gained (true) or lost (false) focus.
  virtual void OnAppFocus(bool) {}
  /// Immediate-mode drawing, after the frame's drawing.
  virtual void OnGui() {}
  /// On objects kept across scene loads: a scene finished loading.
  virtual void OnSceneLoaded(const std::string&) {}
  /// A message sent by name up the parent chain; return true to answer (and stop it there).
  virtual bool OnMessage(std::string_view, const std::any&) { return false; }

  /// Which per-frame hooks this type overrides, so the world calls only those (and the physics
  /// tells contacts and triggers only to those that listen).
  enum Hook : unsigned { kFrame = 1, kPhysicsStep = 2, kLateFrame = 4, kGui = 8, kContact = 16, kTrigger = 32 };
  unsigned hooks() const { return hooks_; }
  /// The number of its class (ComponentKinds), given when it is attached to an object; -1 before.
  int kind() const { return kind_; }

 private:
  friend class SceneObject;
  friend class World;
  SceneObject* object_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool running_ = false;  // between OnEnable and OnDisable
  bool destroying_ = false;
  bool destroyed_ = false;
  bool startQueued_ = false;  // on the world's list of components whose OnStart is due
  unsigned hooks_ = 0;
  int kind_ = -1;
  uint64_t startOrder_ = 0;  // its place among the world's components, for the order of OnStart
};

/// The hooks a component type overrides, found at compile time.
template <class T>
constexpr unsigned HooksOf() {
  unsigned hooks = 0;
  if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) hooks |= Component::kFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) hooks |= Component::kPhysicsStep;
  if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) hooks |= Component::kLateFrame;
  if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Component::*)()>) hooks |= Component::kGui;
  using Contact = void (Component::*)(const Collision2D&);
  using Trigger = void (Component::*)(Collider2D&);
  if constexpr (!std::is_same_v<decltype(&T::OnContactBegin), Contact> || !std::is_same_v<decltype(&T::OnContactStay), Contact> ||
                !std::is_same_v<decltype(&T::OnContactEnd), Contact>)
    hooks |= Component::kContact;
  if constexpr (!std::is_same_v<decltype(&T::OnTriggerBegin), Trigger> || !std::is_same_v<decltype(&T::OnTriggerStay), Trigger> ||
                !std::is_same_v<decltype(&T::OnTriggerEnd), Trigger>)
    hooks |= Component::kTrigger;
  return hooks;
}

}  // namespace engine
