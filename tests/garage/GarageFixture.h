#pragma once
// The garage's windows over a headless world with a fresh progress and the real content, the
// settings assets read afresh, and a rewarded-video request the test answers.
#include <functional>
#include <string>

#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "services/ads/RewardedVideo.h"
#include "tests/support/ProgressFixture.h"

namespace garage_testing {

class GarageTest : public testing_support::ProgressTest {
 protected:
  GarageTest() {
    previousVideo_ = RewardedVideo::Install([this](RewardedVideo::Answer answer) {
      ++videosAsked;
      answer(videoEarned);
    });
  }
  ~GarageTest() override {
    ResetWorld();
    RewardedVideo::Install(previousVideo_);
  }

  /// The fuel keeper, its clock settled (a first run fills the tank).
  GameEnergyLogic& Fuel() {
    GameEnergyLogic& fuel = GameEnergyLogic::instance();
    fuel.lastAddedDate();
    return fuel;
  }

  /// Opens pack p's stored entry (and makes it).
  static void OpenPack(int p) { ProgressManager::levels().Pack(p).isOpen = true; }

  /// An object found by its path of names below a root, or nullptr.
  static engine::SceneObject* At(engine::SceneObject& root, const std::string& path) {
    engine::SceneObject* at = &root;
    size_t start = 0;
    while (at && start <= path.size()) {
      const size_t end = path.find('/', start);
      const std::string name = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
      engine::SceneObject* next = nullptr;
      for (engine::Transform* child : at->transform().children())
        if (child->object().name() == name) next = &child->object();
      at = next;
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return at;
  }

  /// What the next video request answers.
  bool videoEarned = true;
  int videosAsked = 0;

 private:
  RewardedVideo::Request previousVideo_;
};

}  // namespace garage_testing
