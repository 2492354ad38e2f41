#pragma once
// The single components that the game makes on first use on a named scene object ("_gameEnergy",
// "_utilities", ...). The accessor keeps a Ref, so a destroyed instance (its scene unloaded, a new
// world in a test) is found or made anew on the next use.
#include <string>

#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

/// The cached instance when it is alive; else the first live T of the current world; else a new
/// object `objectName` with a T on it, kept across scene loads when `keep` is set.
template <class T>
T& SingleInstance(engine::Ref<T>& cached, const std::string& objectName, bool keep) {
  if (T* alive = cached.get(); alive && !alive->destroying() && !alive->object().destroying()) return *alive;
  engine::World& world = engine::World::Current();
  T* found = world.FindObjectOfType<T>();
  if (!found) {
    engine::SceneObject& object = world.CreateObject(objectName);
    if (keep) world.DontDestroyOnLoad(object);
    found = object.AddComponent<T>();
  }
  cached = found;
  return *found;
}
