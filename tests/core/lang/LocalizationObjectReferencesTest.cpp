/*
 * Checks that a window built from a template shows texts from the installed language tables, both
 * through its paired labels and through its word holder. The fixture installs a two-language fake
 * runtime and puts the previous one back afterwards. Each test makes the window, runs frames so
 * that start code fills the labels, then switches language and refreshes by hand, because a switch
 * alone changes nothing already taken.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/lang/LocalizationManagerGRX.h"
#include "core/lang/LocalizationObjectReferences.h"
#include "core/lang/interfacesLocalizator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/device/Localization.h"
#include "engine/ui/UiText.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/device/FakeLocalization.h"

namespace {

using engine::Localization;

/// A window from a template whose texts are filled from the language tables.
class LocalizedTextsTest : public testing_support::EngineTest {
 protected:
  // Members initialize in declaration order, so the content is swapped and runtime_ is filled
  // before Install receives it. In English only "Pause word" differs from its text, so it alone
  // tells a real lookup from an untouched key.
  LocalizedTextsTest()
      : runtime_(std::make_shared<testing_support::FakeLocalization>(
            std::vector<Localization::Language>{{"en-US", "English"}, {"de-DE", "German"}},
            std::map<std::string, Localization::Table>{
                {"en-US", {{"PAUSE", "PAUSE"}, {"RESUME", "RESUME"}, {"Pause word", "Pause"}}},
                {"de-DE", {{"PAUSE", "PAUSE DE"}, {"RESUME", "WEITER"}, {"Pause word", "Pause DE"}}}})),
        previous_(Localization::Install(runtime_)) {}
  ~LocalizedTextsTest() override { Localization::Install(previous_); }

  engine::SceneObject& MakeWindow() {
    engine::SceneObject* window = world().Instantiate("LocalizedWindow");
    EXPECT_NE(window, nullptr);
    return *window;
  }
  // The child must exist and carry a UiText, since each lookup result is used directly.
  static std::string TextOf(engine::SceneObject& window, const char* child) {
    return window.transform().Find(child)->object().GetComponent<engine::UiText>()->text;
  }

  // Declared first, so it is destroyed last, after both runtimes are released.
  testing_support::ContentSwap content_{testing_support::FixturesDir() / "content"};
  std::shared_ptr<testing_support::FakeLocalization> runtime_;
  std::shared_ptr<Localization> previous_;
};

TEST_F(LocalizedTextsTest, PairedTextsGetTheirKeysTextsWhenTheWindowStartsAndAgainOnRefresh) {
  engine::SceneObject& window = MakeWindow();
  RunFrames(1);
  EXPECT_EQ(TextOf(window, "Caption"), "PAUSE");
  EXPECT_EQ(TextOf(window, "Button"), "press") << "a key the table lacks keeps the text";
  EXPECT_TRUE(log().Contains("Localization data base isn't contains key \"Not a key\""));
  EXPECT_TRUE(log().Contains("Text label is null. Please check it"));

  LocalizationManagerGRX::instance().SaveNextAvailableLanguage("de-DE");
  EXPECT_EQ(TextOf(window, "Caption"), "PAUSE") << "a switch alone does not change the texts";
  window.GetComponent<LocalizationObjectReferences>()->RefreshLanguageLables();
  EXPECT_EQ(TextOf(window, "Caption"), "PAUSE DE");
}

TEST_F(LocalizedTextsTest, TheWordHolderTranslatesItsTextsOnceAndKeepsItsTableUntilRefreshed) {
  engine::SceneObject& window = MakeWindow();
  auto& words = *window.GetComponent<interfacesLocalizator>();
  // No frame has run yet, so the table cannot have come from start code.
  EXPECT_EQ(words.GetWord(words.Pause), "Pause") << "the table is taken when the component is made";
  EXPECT_EQ(words.Resume, "RESUME") << "fields the scene does not set hold our tables' keys";
  RunFrames(2);
  EXPECT_EQ(TextOf(window, "Title"), "RESUME");
  EXPECT_EQ(TextOf(window, "Note"), "just a note") << "a text that is no key keeps its content";

  // Clearing first makes the count of 1 below cover this lookup alone.
  log().Clear();
  EXPECT_EQ(words.GetWord("nothing"), std::nullopt);
  EXPECT_EQ(log().Count("Localization data base isn't contains key \"nothing\""), 1u);

  LocalizationManagerGRX::instance().SaveNextAvailableLanguage("de-DE");
  // The holder still answers from its English table; after Refresh the same key gives "WEITER".
  EXPECT_EQ(words.GetWord(words.Resume), "RESUME");
  words.Refresh();
  EXPECT_EQ(words.GetWord(words.Resume), "WEITER");
}

}  // namespace
