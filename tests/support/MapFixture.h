#pragma once
// The main menu and the level map over a headless world: the start-up screens' fakes, a fresh
// progress, the settings assets read afresh and a rewarded-video request that the test answers.
// Scenes come from the real content.
#include <string>
#include <vector>

#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "services/ads/RewardedVideo.h"
#include "tests/support/ScreensFixture.h"

namespace map_testing {

class MapTest : public screens_testing::ScreensTest {
 protected:
  MapTest() {
    previousVideo_ = RewardedVideo::Install([this](RewardedVideo::Answer answer) {
      ++videosAsked;
      answer(videoEarned);
    });
  }
  ~MapTest() override {
    ResetWorld();
    RewardedVideo::Install(previousVideo_);
  }

  static ProgressManager::Levels& levels() { return ProgressManager::levels(); }
  static ProgressManager::LevelInfo& Level(int pack, int level) { return levels().Pack(pack).Level(level); }
  /// Marks a level open and complete, with its star and cup as given.
  static void Win(int pack, int level, bool star = true, bool cup = true) {
    ProgressManager::LevelInfo& info = Level(pack, level);
    info.isOpen = info.isComplete = true;
    info.isMissionWin = star;
    info.isFirstPlace = cup;
  }
  static bool Playing(const char* sound) { return Audio::IsSoundPlaying(std::string(sound)); }

  /// An object of the loaded scenes by its path of names from a root object ("Canvas/Cards/Card1").
  /// Inactive objects below the root count too.
  engine::SceneObject* At(const std::string& path) {
    const size_t slash = path.find('/');
    engine::SceneObject* root = world().Find(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    engine::Transform* found = root->transform().Find(path.substr(slash + 1));
    return found ? &found->object() : nullptr;
  }
  template <class T>
  T* At(const std::string& path) {
    engine::SceneObject* object = At(path);
    return object ? object->GetComponent<T>() : nullptr;
  }

  /// The scenes loaded on the road from the main menu through the level map into `race` and back
  /// to the map from its result window.
  static std::vector<std::string> MenuMapRaceMap(const std::string& race) {
    const std::vector<std::string> map{"Preloader", "Levels", "LevelsViewCanvas", "LevelsViewCanvasWindows"};
    std::vector<std::string> road{"Locations"};
    road.insert(road.end(), map.begin(), map.end());
    road.insert(road.end(), {"Preloader", race});
    road.insert(road.end(), map.begin(), map.end());
    return road;
  }

  bool videoEarned = true;
  int videosAsked = 0;

 private:
  RewardedVideo::Request previousVideo_;
};

}  // namespace map_testing
