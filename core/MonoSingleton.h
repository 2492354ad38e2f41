#pragma once
// A base for single components that live for the whole run: Instance() finds the loaded one or
// makes one on a kept object named after the type, and after the instance has been destroyed it
// answers none for the rest of the run, so that nothing makes it again while the game shuts down.
//
//   class Tracker : public Analytics::MonoSingleton<Tracker> { ... };
//   if (Tracker* t = Tracker::Instance()) t->Send();
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Analytics {

template <class T>
class MonoSingleton : public engine::Component {
 public:
  static T* Instance() {
    if (s_IsDestroyed) return nullptr;
    if (!s_Instance) {
      engine::World& world = engine::World::Current();
      T* found = world.FindObjectOfType<T>();
      if (!found) {
        engine::SceneObject& object = world.CreateObject(TypeName());
        world.DontDestroyOnLoad(object);
        found = object.AddComponent<T>();
      }
      s_Instance = found;
    }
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
