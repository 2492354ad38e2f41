#pragma once
// Whether the game asked for a scene: the loading screen waits for it (the game manager's next
// scene) and the scene is in the content. A scene that went missing fails the test by name.
#include <gtest/gtest.h>

#include <string>

#include "core/flow/GameManager.h"
#include "engine/core/SceneManager.h"

namespace testing_support {

inline ::testing::AssertionResult SceneAsked(const std::string& scene) {
  if (!engine::SceneManager::CanLoadScene(scene))
    return ::testing::AssertionFailure() << "no scene \"" << scene << "\" in the content";
  const std::string& next = GameManager::instance().nextScene();
  if (next != scene) return ::testing::AssertionFailure() << "the next scene is \"" << next << "\", not \"" << scene << "\"";
  return ::testing::AssertionSuccess();
}

/// No scene was asked for since the game manager started.
inline ::testing::AssertionResult NoSceneAsked() {
  const std::string& next = GameManager::instance().nextScene();
  if (!next.empty()) return ::testing::AssertionFailure() << "\"" << next << "\" was asked for";
  return ::testing::AssertionSuccess();
}

}  // namespace testing_support
