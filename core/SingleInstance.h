#pragma once
// The game's two kinds of single component, each held by a `Ref` so that a destroyed instance
// (its scene unloaded, a new world in a test) never answers:
//
//   SceneInstance<T>  found in the scene: a component placed by a scene or template registers
//                     itself when it is created (Claim: the first stays; Take: the newest wins),
//                     or the accessor looks it up by type (Find). Nothing is ever made.
//   NamedInstance<T>  found or made: the live instance, else the first live T in the scene, else a
//                     new object of a given name with a T on it, kept across scene loads if asked.
//
//   namespace { NamedInstance<Utilities> theUtilities{"_utilities"}; }
//   Utilities& Utilities::instance() { return theUtilities.get(); }
//
// Holders are plain globals with constant initialisation, so any static initialiser may use them.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace single_instance {

/// Whether a component still serves as the single instance: alive and not marked for destruction.
inline bool Serving(const engine::Component* component) {
  return component && !component->destroying() && !component->object().destroying();
}

/// The first live T of the current world, else a new object `objectName` with a T on it.
template <class T>
T& FindOrMake(std::string_view objectName, bool keep, bool includeInactive) {
  engine::World& world = engine::World::Current();
  if (T* found = world.FindObjectOfType<T>(includeInactive)) return *found;
  engine::SceneObject& object = world.CreateObject(std::string(objectName));
  if (keep) world.DontDestroyOnLoad(object);
  return *object.AddComponent<T>();
}

}  // namespace single_instance

template <class T>
class SceneInstance {
 public:
  constexpr SceneInstance() = default;

  /// The registered instance while it lives; none otherwise.
  T* get() const { return instance_.get(); }

  /// The registered instance while it lives, else the first live T in the scene (registered from
  /// then on); none when the scene holds none.
  T* Find() {
    if (!instance_) instance_ = engine::World::Current().FindObjectOfType<T>();
    return instance_.get();
  }

  bool Is(const T& self) const { return instance_.get() == &self; }

  /// For a newcomer's OnCreate: true when `self` now holds the place (it was free or already
  /// `self`'s), false when another live instance holds it.
  bool Claim(T& self) {
    if (instance_ && !Is(self)) return false;
    instance_ = &self;
    return true;
  }

  /// For a newcomer's OnCreate where the newest wins.
  void Take(T& self) { instance_ = &self; }

  /// For OnDestroy: frees the place when `self` holds it.
  void Release(const T& self) {
    if (Is(self)) instance_.Reset();
  }

  /// Frees the place whoever holds it.
  void Reset() { instance_.Reset(); }

 private:
  engine::Ref<T> instance_;
};

template <class T>
class NamedInstance {
 public:
  struct Options {
    /// The made object is kept across scene loads.
    bool keep = false;
    /// An inactive T in the scene is found too.
    bool includeInactive = false;
    /// An instance marked for destruction no longer serves: the next use finds or makes another
    /// at once. Otherwise it serves until it is freed (destroyed at once while the world is torn
    /// down, it still serves the OnDestroy of what goes after it).
    bool replaceWhileDestroying = true;
  };

  constexpr NamedInstance(const char* objectName, Options options) : objectName_(objectName), options_(options) {}
  constexpr explicit NamedInstance(const char* objectName) : objectName_(objectName) {}

  /// The live instance, found or made first when there is none.
  T& get() {
    if (T* alive = live()) return *alive;
    T& made = single_instance::FindOrMake<T>(objectName_, options_.keep, options_.includeInactive);
    instance_ = &made;
    return made;
  }

  /// The instance when one serves; never finds or makes one.
  T* live() const {
    if (!options_.replaceWhileDestroying) return instance_.unfreed();
    T* alive = instance_.get();
    return single_instance::Serving(alive) ? alive : nullptr;
  }

  /// Makes `instance` the one that serves (a caller that built its own).
  void Set(T* instance) { instance_ = instance; }

  /// Forgets the instance; the next use finds or makes one.
  void Reset() { instance_.Reset(); }

 private:
  const char* objectName_;
  Options options_{};
  engine::Ref<T> instance_;
};

namespace Analytics {

/// A base for single components that live for the whole run: Instance() finds the loaded one or
/// makes one on a kept object named after the type, and once the instance has been destroyed it
/// answers none for the rest of the run, so that nothing makes it again while the game shuts down.
///
///   class Tracker : public Analytics::MonoSingleton<Tracker> { ... };
///   if (Tracker* t = Tracker::Instance()) t->Send();
template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (s_IsDestroyed) return nullptr;
    if (!s_Instance) s_Instance = &single_instance::FindOrMake<T>(TypeName(), /*keep=*/true, /*includeInactive=*/false);
    return s_Instance.get();
  }

  void OnDestroy() override {
    if (T* instance = s_Instance.get(); instance && !instance->object().destroying())
      engine::Destroy(&instance->object());
    s_Instance.Reset();
    s_IsDestroyed = true;
  }

 private:
  static std::string TypeName() {
    const engine::ComponentType* type = engine::ComponentRegistry::Find(typeid(T));
    return type ? type->name : typeid(T).name();
  }

  static inline engine::Ref<T> s_Instance;
  static inline bool s_IsDestroyed = false;
};

}  // namespace Analytics
