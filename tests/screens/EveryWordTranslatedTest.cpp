// Every word of the language tables that a scene or template shows follows the player's language:
// a word list of that scene or template translates it, or its code writes it. A caption left out
// reads English in every language.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/World.h"
#include "tests/support/LocalizedTexts.h"
#include "tests/support/ScreensFixture.h"

namespace {

std::vector<std::string> ContentNames(const char* folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(engine::Content::root() / folder))
    if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class EveryWordTranslatedTest : public screens_testing::ScreensTest {};

TEST_F(EveryWordTranslatedTest, EveryWordOfEverySceneAndTemplateIsTranslatedOrWrittenByItsCode) {
  std::vector<std::string> untranslated;
  int scenes = 0, templates = 0;
  for (const std::string& scene : ContentNames("scenes")) {
    ResetWorld();
    ASSERT_TRUE(world().LoadSceneNow(scene)) << scene;
    ++scenes;
    for (const std::string& line : testing_support::UntranslatedWords(
             world().FindObjectsOfType<engine::Component>(true), world().FindObjectsOfType<engine::UiText>(true)))
      untranslated.push_back("scene " + scene + ": " + line);
  }
  for (const std::string& name : ContentNames("templates")) {
    ResetWorld();
    engine::SceneObject* made = world().Instantiate(name);
    ASSERT_NE(made, nullptr) << name;
    ++templates;
    for (const std::string& line : testing_support::UntranslatedWords(*made))
      untranslated.push_back("template " + name + ": " + line);
  }
  EXPECT_GT(scenes, 60);
  EXPECT_GT(templates, 100);
  std::string list;
  for (const std::string& line : untranslated) list += "\n  " + line;
  EXPECT_TRUE(untranslated.empty()) << untranslated.size() << " texts read English in every language:" << list;
}

}  // namespace
