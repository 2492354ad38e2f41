#pragma once
// Scene loading by name, as the game calls it. Loads happen at the end of the frame.
#include <string>

#include "engine/core/World.h"

namespace engine {

class SceneManager {
 public:
  static void LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single) {
    World::Current().LoadScene(name, mode);
  }
  static void UnloadScene(const std::string& name) { World::Current().UnloadScene(name); }
  /// Whether a scene of that name exists in the content.
  static bool CanLoadScene(const std::string& name) { return World::Current().CanLoadScene(name); }
  static const std::string& activeSceneName() { return World::Current().activeSceneName(); }
  static Event<const std::string&, LoadSceneMode>& sceneLoaded() { return World::Current().sceneLoaded; }
  static void DontDestroyOnLoad(SceneObject& object) { World::Current().DontDestroyOnLoad(object); }
};

}  // namespace engine
