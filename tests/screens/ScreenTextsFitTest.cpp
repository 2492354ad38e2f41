// Every text of every screen, laid out on the reference screen in each of the 13 languages, fits
// its box: a text whose content is a key of the language tables is tried in each language's words,
// any other as it stands. A text that does not fit even at its best-fit floor is listed by screen,
// path, language and words.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "tests/support/LanguageTables.h"
#include "tests/support/LocalizedTexts.h"
#include "tests/support/ScreensFixture.h"

namespace {

using Table = testing_support::WordTable;

using testing_support::PathOf;

class ScreenTextsFitTest : public screens_testing::ScreensTest {
 protected:
  /// Lays the loaded screen out and tries each of its texts; returns what overflows.
  std::vector<std::string> Overflowing(const std::string& screen) {
    for (engine::Canvas* canvas : world().FindObjectsOfType<engine::Canvas>(true))
      if (canvas->isRootCanvas()) engine::LayOutCanvas(*canvas, {1280, 720});
    const Table& english = languages_.front().second;
    std::vector<std::string> found;
    for (engine::UiText* text : world().FindObjectsOfType<engine::UiText>(true)) {
      const std::string original = text->text;
      if (original.empty()) continue;
      const bool keyed = english.count(original) > 0;
      for (const auto& [code, table] : languages_) {
        auto word = table.find(original);
        // A mark for a number ("DAY *") is tried with a number of two digits.
        text->SetText(engine::Text::ReplaceAll(keyed && word != table.end() ? word->second : original, "*", "88"));
        if (text->overflows())
          found.push_back(screen + ": " + PathOf(text->object()) + " [" + code + "] \"" + text->text + "\" in " +
                          std::to_string(static_cast<int>(text->rectTransform()->size().x)) + "x" +
                          std::to_string(static_cast<int>(text->rectTransform()->size().y)) + " at " +
                          std::to_string(text->fittedFontSize()));
        if (!keyed) break;
      }
      text->SetText(original);
    }
    return found;
  }

  std::vector<std::pair<std::string, Table>> languages_ = testing_support::LanguageTables();
};

TEST_F(ScreenTextsFitTest, EveryTextOfEveryScreenFitsItsBoxInEveryLanguage) {
  ASSERT_EQ(languages_.size(), 13u);
  std::vector<std::string> overflowing;
  auto add = [&overflowing](std::vector<std::string> more) { overflowing.insert(overflowing.end(), more.begin(), more.end()); };
  for (const char* scene : {"Preloader", "PreSplash", "Menu", "Locations", "LevelsViewCanvas", "LevelsViewCanvasWindows",
                            "CarSelect", "ShopNew 2", "ShopCanvasWindow"}) {
    SCOPED_TRACE(scene);
    ResetWorld();
    ASSERT_TRUE(world().LoadSceneNow(scene)) << scene;
    add(Overflowing(scene));
  }
  for (const char* name : {"CanvasHUD", "CanvasWindow", "CanvasSettings", "CanvasFortune", "CanvasDailyBonus",
                           "CanvasChallenges", "CanvasRateUs", "CanvasNoVideo", "CanvasCloudProgress", "CanvasDemoAds",
                           "BonusMessage", "NumberCarPosition", "PopUpPrefab"}) {
    SCOPED_TRACE(name);
    ResetWorld();
    ASSERT_NE(world().Instantiate(name), nullptr) << name;
    add(Overflowing(name));
  }
  std::string list;
  for (const std::string& line : overflowing) list += "\n  " + line;
  EXPECT_TRUE(overflowing.empty()) << overflowing.size() << " texts overflow their boxes:" << list;
}

// A caption keeps (nearly) the size of the captions beside it in every language, the longest word
// of the 13 included: a long word does not shrink to small print in its row ("ПРОДОЛЖИТЬ" beside
// the other pause buttons) nor, where its box stands on a header, run to the header's edges
// ("ЕЖЕНЕДЕЛЬНОЕ" on its challenge card).
TEST_F(ScreenTextsFitTest, ALongWordKeepsItsRowsSizeAndClearsTheEdgesOfItsHeader) {
  struct Row {
    const char* name;
    std::vector<const char*> texts;
    float clearance;  // canvas units between the text's box and the edges of the picture under it (0: not checked)
  };
  const Row rows[] = {
      {"CanvasWindow", {"PauseWindow/PauseLevels/Label", "PauseWindow/PauseRestert/Label", "PauseWindow/Pauseresume/Label"}, 0},
      // the card's coloured header stands some 21 units in from its sides
      {"CanvasChallenges", {"Window/Cards/Day1/Title", "Window/Cards/Week1/Title", "Window/Cards/Month1/Title"}, 29},
  };
  const Table& english = languages_.front().second;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    ResetWorld();
    engine::SceneObject* made = world().Instantiate(row.name);
    ASSERT_NE(made, nullptr);
    for (engine::Canvas* canvas : world().FindObjectsOfType<engine::Canvas>(true))
      if (canvas->isRootCanvas()) engine::LayOutCanvas(*canvas, {1280, 720});
    std::vector<engine::UiText*> texts;
    for (const char* path : row.texts) {
      engine::Transform* found = made->transform().Find(path);
      ASSERT_NE(found, nullptr) << path;
      texts.push_back(found->GetComponent<engine::UiText>());
      ASSERT_NE(texts.back(), nullptr) << path;
      ASSERT_TRUE(english.count(texts.back()->text)) << path << " shows a word of the tables";
      // Best fit keeps the words inside the box, so a box clear of the edges keeps them clear.
      if (row.clearance > 0) {
        const auto box = texts.back()->rectTransform()->GetWorldCorners();
        const auto* under = texts.back()->rectTransform()->parentRect();
        ASSERT_NE(under, nullptr);
        const auto edges = under->GetWorldCorners();
        const float scale = (edges[2].x - edges[0].x) / under->size().x;
        EXPECT_GE((box[0].x - edges[0].x) / scale, row.clearance) << path << " runs to the left edge";
        EXPECT_GE((edges[2].x - box[2].x) / scale, row.clearance) << path << " runs to the right edge";
      }
    }
    std::vector<std::string> keys;
    for (engine::UiText* text : texts) keys.push_back(text->text);
    for (const auto& [code, table] : languages_) {
      int smallest = 1000, largest = 0;
      for (size_t i = 0; i < texts.size(); ++i) {
        engine::UiText& text = *texts[i];
        text.SetText(table.at(keys[i]));
        const int size = text.fittedFontSize();
        smallest = std::min(smallest, size);
        largest = std::max(largest, size);
      }
      EXPECT_GE(smallest, 0.8 * largest) << "[" << code << "] sizes " << smallest << " to " << largest;
    }
  }
}

}  // namespace
