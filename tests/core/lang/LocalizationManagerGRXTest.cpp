/*
 * Checks which language the game starts in, how a player's choice is stored and stepped through,
 * and that the game's own tables agree with each other. The tests of the manager install a fake
 * runtime with a chosen device locale, then obtain the manager and compare its language with what
 * the settings store holds. That order matters, because the manager settles its start language
 * from the runtime and the store. The last test goes without a manager: it loads the real tables
 * directly and holds each against the English one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <type_traits>

#include "core/lang/LocalizationManagerGRX.h"
#include "core/lang/interfacesLocalizator.h"
#include "engine/core/World.h"
#include "engine/device/Localization.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/device/FakeLocalization.h"

namespace {

using engine::Localization;
using testing_support::FakeLocalization;

/// Three languages with one text each; the device's locale is chosen per test.
class LanguageTest : public testing_support::EngineTest {
 protected:
  // Install returns the runtime it replaces, which the destructor puts back. None is in place
  // after this, so a test calls InstallRuntime before it asks for the manager.
  LanguageTest() : previous_(Localization::Install(nullptr)) {}
  ~LanguageTest() override { Localization::Install(previous_); }

  void InstallRuntime(std::string deviceLocale,
                      std::vector<Localization::Language> languages = {
                          {"en-US", "English"}, {"de-DE", "German"}, {"ru-RU", "Russian"}}) {
    std::map<std::string, Localization::Table> tables;
    // The text carries the language code, so a test can tell from it which table is loaded.
    for (const auto& language : languages) tables[language.code] = {{"Pause", "Pause " + language.code}};
    runtime_ = std::make_shared<FakeLocalization>(languages, tables, std::move(deviceLocale));
    Localization::Install(runtime_);
  }

  engine::SettingsStore& store() { return engine::SettingsStore::Current(); }

  std::shared_ptr<Localization> previous_;
  // Shared with the installed runtime, so that a test can switch its language without going
  // through the manager.
  std::shared_ptr<FakeLocalization> runtime_;
};

TEST_F(LanguageTest, TheDeviceLanguageIsUsedUntilThePlayerPicksOneWhichIsSavedAndWinsAtTheNextStart) {
  InstallRuntime("de_DE.UTF-8");
  LocalizationManagerGRX& manager = LocalizationManagerGRX::instance();
  EXPECT_EQ(manager.object().name(), "_localizationManager");
  EXPECT_EQ(manager.currentlyLanguageCode(), "de-DE");
  EXPECT_EQ(manager.currentlyLanguageDatabase().at("Pause"), "Pause de-DE");
  EXPECT_FALSE(store().HasKey("currentlyLanguageCode")) << "a language the game chose itself is not saved";
  EXPECT_EQ(&LocalizationManagerGRX::instance(), &manager);

  manager.SaveNextAvailableLanguage("ru-RU");
  EXPECT_EQ(manager.currentlyLanguageCode(), "ru-RU");
  EXPECT_EQ(store().GetString("currentlyLanguageCode"), "ru-RU");
  EXPECT_TRUE(log().Contains("save language: ru-RU"));

  manager.SaveNextAvailableLanguage("fr-FR");
  EXPECT_EQ(manager.currentlyLanguageCode(), "ru-RU") << "an unsupported code changes nothing";
  EXPECT_EQ(store().GetString("currentlyLanguageCode"), "ru-RU");

  // The next scene makes its own manager, which applies the saved choice.
  runtime_->SwitchLanguage("en-US");
  ASSERT_TRUE(world().LoadSceneNow("Empty"));
  LocalizationManagerGRX& next = LocalizationManagerGRX::instance();
  EXPECT_NE(&next, &manager);
  EXPECT_EQ(next.currentlyLanguageCode(), "ru-RU");
}

TEST_F(LanguageTest, WithoutASavedChoiceTheStartLanguageFollowsTheDevice) {
  struct Case {
    const char* deviceLocale;
    std::vector<Localization::Language> languages;
    const char* expected;
  };
  // There is no de-AT, so de_AT takes de-DE by its language part. For nb_NO both Norwegian entries
  // fit by name and the later one wins, so the order of the list matters. With no match the answer
  // is en-US, even where the list does not offer it.
  const Case cases[] = {
      // The supported language of the device's language and region, else of its language.
      {"ru_RU.UTF-8", {{"en-US", "English"}, {"ru-RU", "Russian"}}, "ru-RU"},
      {"de_AT", {{"en-US", "English"}, {"de-DE", "German"}}, "de-DE"},
      // No code matches: the last language whose English name holds the device language's name.
      {"nb_NO", {{"en-US", "English"}, {"nn-NO", "Norwegian Nynorsk"}, {"no-NO", "Norwegian Bokmal"}}, "no-NO"},
      // Nothing matches at all.
      {"ja_JP", {{"de-DE", "German"}, {"ru-RU", "Russian"}}, "en-US"},
      {"xx_YY", {{"de-DE", "German"}}, "en-US"},
  };
  for (const Case& c : cases) {
    InstallRuntime(c.deviceLocale, c.languages);
    EXPECT_EQ(LocalizationManagerGRX::instance().LoadLanguageCode(), c.expected) << c.deviceLocale;
    // Gives the next case a manager made with its own runtime. No choice carries over in the
    // store, since a language the game picks itself is not saved.
    ResetWorld();
  }

  InstallRuntime("de_DE");
  // Differs from the device's German, so that the result shows which of the two sources was used.
  store().SetString("currentlyLanguageCode", "ru-RU");
  EXPECT_EQ(LocalizationManagerGRX::instance().LoadLanguageCode(), "ru-RU") << "a saved choice wins";
}

TEST_F(LanguageTest, SteppingToTheNextLanguageWrapsAndSwitchesOnlyWhenAsked) {
  // The cycle follows the order of the supported list, English, German, Russian, so the test
  // starts at its end.
  InstallRuntime("ru_RU");
  LocalizationManagerGRX& manager = LocalizationManagerGRX::instance();
  ASSERT_EQ(manager.currentlyLanguageCode(), "ru-RU");

  // With false the next language is stored but not loaded, so the store and the manager differ
  // until a later step or start.
  manager.SaveNextAvailableLanguage(false);
  EXPECT_EQ(store().GetString("currentlyLanguageCode"), "en-US") << "the last language wraps to the first";
  EXPECT_EQ(manager.currentlyLanguageCode(), "ru-RU");

  manager.SaveNextAvailableLanguage(true);  // still from the loaded language
  // The step began at Russian and wrapped to English once more; had it begun at the stored
  // English, it would have reached German.
  EXPECT_EQ(manager.currentlyLanguageCode(), "en-US");
  manager.SaveNextAvailableLanguage(true);
  EXPECT_EQ(manager.currentlyLanguageCode(), "de-DE");
  EXPECT_EQ(store().GetString("currentlyLanguageCode"), "de-DE");
}

TEST_F(LanguageTest, ASavedCodeTheRuntimeCannotLoadLeavesTheLanguageAsItWas) {
  InstallRuntime("de_DE", {{"en-US", "English"}, {"de-DE", "German"}});
  // Loads a language first, so that there is one to keep when the stored code fails. The stored
  // code itself is not corrected.
  runtime_->SwitchLanguage("de-DE");
  store().SetString("currentlyLanguageCode", "xx-XX");
  EXPECT_EQ(LocalizationManagerGRX::instance().currentlyLanguageCode(), "de-DE");
  EXPECT_EQ(store().GetString("currentlyLanguageCode"), "xx-XX");
}

}  // namespace

namespace {

// The game's own tables: every language offered loads, and holds every key that English has.
TEST(LanguageContentTest, EveryOfferedLanguageLoadsWithEveryKeyOfTheEnglishTable) {
  // Declared ahead of the runtime, so that messages logged while the runtime is built are captured
  // too.
  engine::Log::Capture log;
  engine::DesktopLocalization runtime(engine::DesktopLocalization::DefaultFolder(), "C");
  const auto languages = runtime.SupportedLanguages();
  ASSERT_GE(languages.size(), 10u);
  EXPECT_EQ(languages.front().code, "en-US") << "the language cycle starts with English";
  ASSERT_TRUE(runtime.SwitchLanguage("en-US"));
  // A copy, because the loop below switches the runtime to other tables while it walks through
  // these entries.
  const Localization::Table english = runtime.CurrentTable();

  // Keys the game's code asks the runtime for directly.
  for (const char* key : {"Your gas has refilled in Gravelrush. Let's go race!", "Your daily bonus is ready. Get it!",
                          "FREE", "WATCH VIDEO", "NECROPOLIS", "DAILY CHALLENGE", "WEEKLY CHALLENGE",
                          "MONTHLY CHALLENGE", "COLLECT * COINS", "PERFORM * FLIP(S)", "WIN THE RACE * TIMES",
                          "KILL * ENEMIES"})
    EXPECT_TRUE(english.count(key)) << key;
  // The word keys a screen's word holder starts with.
  interfacesLocalizator words;
  // Fields calls this with a name and a value. A value that is not a string is dropped at compile
  // time by the if constexpr, since it could not be looked up as a key.
  auto expectKey = [&](const char* field, auto& value) {
    if constexpr (std::is_same_v<std::decay_t<decltype(value)>, std::string>) {
      EXPECT_TRUE(english.count(value)) << field << " = " << value;
    }
  };
  words.Fields(expectKey);

  for (const auto& language : languages) {
    ASSERT_TRUE(runtime.SwitchLanguage(language.code)) << language.code;
    for (const auto& [key, text] : english) {
      auto it = runtime.CurrentTable().find(key);
      // Has to end the test when a key is absent, because the checks after it read through the
      // iterator.
      ASSERT_NE(it, runtime.CurrentTable().end()) << language.code << " lacks \"" << key << "\"";
      EXPECT_FALSE(it->second.empty()) << language.code << ": " << key;
      // Placeholders are filled in by the screens, so a translation keeps them.
      EXPECT_EQ(std::count(it->second.begin(), it->second.end(), '*'), std::count(text.begin(), text.end(), '*'))
          << language.code << ": " << key;
    }
    // Every English key has been found by now, so equal sizes mean that the two tables have the
    // same keys.
    EXPECT_EQ(runtime.CurrentTable().size(), english.size()) << language.code << " has keys English lacks";
  }
  EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "")) << "the tables load without errors";
}

}  // namespace
