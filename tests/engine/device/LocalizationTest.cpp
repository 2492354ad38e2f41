/*
 * Checks DesktopLocalization against the language tables in the fixture folder, then the
 * process-wide Localization that game code reads. A runtime starts with no language;
 * SwitchLanguage loads a table, after which GetText and HasKey answer from it and languageChanged
 * fires. A switch that fails leaves the earlier table in place. The locale given to the
 * constructor only feeds the device language, so a runtime made for German still has no text until
 * it is switched.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/device/Localization.h"
#include "tests/support/device/FakeLocalization.h"

using engine::DesktopLocalization;
using engine::Localization;

namespace {

const std::filesystem::path kTables = std::filesystem::path(GRAVELRUSH_TEST_FIXTURES) / "lang";

TEST(LocalizationTest, SwitchingChangesTheTextOfAKey) {
  engine::Log::Capture log;
  DesktopLocalization runtime(kTables, "de_DE.UTF-8");
  int changes = 0;
  // The listener counts through a reference to the local counter. The returned handle is needed
  // later to stop the counting.
  auto listener = runtime.languageChanged.Add([&] { ++changes; });

  EXPECT_FALSE(runtime.LoadedLanguage().has_value());
  EXPECT_FALSE(runtime.GetText("Resume").has_value()) << "nothing is loaded before the first switch";

  ASSERT_TRUE(runtime.SwitchLanguage("en-US"));
  EXPECT_EQ(runtime.GetText("Resume"), "Resume");
  ASSERT_TRUE(runtime.SwitchLanguage("de-DE"));
  EXPECT_EQ(runtime.GetText("Resume"), "Weiter");
  // The English sentence is itself the key, punctuation included.
  EXPECT_EQ(runtime.GetText("Your daily bonus is ready. Get it!"), "Dein Tagesbonus ist da. Hol ihn dir!");
  EXPECT_EQ(runtime.LoadedLanguageCode(), "de-DE");
  EXPECT_EQ(runtime.LoadedLanguage()->englishName, "German");
  // Only accepted texts are counted: "Broken" is dropped with a logged error, while the rest of
  // the table still loads.
  EXPECT_EQ(runtime.CurrentTable().size(), 4u);
  EXPECT_TRUE(runtime.HasKey("FREE"));
  EXPECT_FALSE(runtime.HasKey("Broken")) << "a value that is not a text is left out";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"Broken\": expected a text"));
  EXPECT_FALSE(runtime.GetText("Missing").has_value());
  // One notification per successful switch: en-US, then de-DE.
  EXPECT_EQ(changes, 2);

  runtime.languageChanged.Remove(listener);
  runtime.SwitchLanguage("en-US");
  EXPECT_EQ(changes, 2);
}

TEST(LocalizationTest, AFailedSwitchKeepsTheLoadedLanguage) {
  engine::Log::Capture log;
  DesktopLocalization runtime(kTables, "C");
  ASSERT_TRUE(runtime.SwitchLanguage("de-DE"));
  for (const char* code : {"pt-PT" /* not JSON */, "pt-BR" /* no table */, "fr-FR" /* not supported */,
                           "../secret" /* not a plain code: never listed */}) {
    EXPECT_FALSE(runtime.SwitchLanguage(code)) << code;
    EXPECT_EQ(runtime.LoadedLanguageCode(), "de-DE") << code;
    EXPECT_EQ(runtime.GetText("Resume"), "Weiter") << code;
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pt-PT.json: not JSON"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "pt-BR.json: the table of Portuguese (Brazil) cannot be loaded"));
}

TEST(LocalizationTest, SupportedLanguagesInOrder) {
  DesktopLocalization runtime(kTables, "C");
  // The order matters beyond display: pt-PT stands before pt-BR, and a bare "pt" locale resolves
  // to the first Portuguese entry.
  std::vector<Localization::Language> expected = {
      {"en-US", "English"}, {"de-DE", "German"}, {"pt-PT", "Portuguese"}, {"pt-BR", "Portuguese (Brazil)"}};
  EXPECT_EQ(runtime.SupportedLanguages(), expected);

  engine::Log::Capture log;
  DesktopLocalization none(kTables / "absent", "C");
  EXPECT_TRUE(none.SupportedLanguages().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "languages.json: no list of languages"));
}

TEST(LocalizationTest, DeviceLanguageFromTheLocale) {
  struct Case {
    const char* locale;
    const char* supported;  // "" for none
    // Named by language alone, so pt_BR gives "Portuguese" and not the listed "Portuguese
    // (Brazil)". It is also known for French, which has no supported entry.
    const char* englishName;
  } cases[] = {
      {"de_DE.UTF-8", "de-DE", "German"},
      {"de_AT.UTF-8", "de-DE", "German"},  // same language, other region
      {"pt_BR.UTF-8", "pt-BR", "Portuguese"},
      {"pt_PT@euro", "pt-PT", "Portuguese"},
      {"pt", "pt-PT", "Portuguese"},  // no region: the first of the language
      {"en-GB", "en-US", "English"},
      {"C", "en-US", "English"},
      {"POSIX", "en-US", "English"},
      {"fr_FR.UTF-8", "", "French"},
      {"xx_YY", "", "Unknown"},
  };
  for (const auto& c : cases) {
    DesktopLocalization runtime(kTables, c.locale);
    auto device = runtime.DeviceLanguage();
    EXPECT_EQ(device ? device->code : "", c.supported) << c.locale;
    EXPECT_EQ(runtime.DeviceLanguageEnglishName(), c.englishName) << c.locale;
  }
}

TEST(LocalizationTest, DeviceLocaleComesFromTheEnvironment) {
  const char* names[] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  // The values are copied because the pointer from getenv need not survive the unsetenv below;
  // `had` tells an unset variable from an empty one when restoring.
  std::string saved[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* value = std::getenv(names[i]);
    had[i] = value != nullptr;
    saved[i] = value ? value : "";
    unsetenv(names[i]);
  }
  EXPECT_EQ(Localization::DeviceLocaleFromEnvironment(), "C");
  // Each step sets a variable that outranks those already set: LC_ALL beats LC_MESSAGES, which
  // beats LANG. Setting them in the other order would prove nothing.
  setenv("LANG", "fr_FR.UTF-8", 1);
  EXPECT_EQ(Localization::DeviceLocaleFromEnvironment(), "fr_FR.UTF-8");
  setenv("LC_MESSAGES", "de_DE.UTF-8", 1);
  EXPECT_EQ(Localization::DeviceLocaleFromEnvironment(), "de_DE.UTF-8");
  setenv("LC_ALL", "pt_BR.UTF-8", 1);
  EXPECT_EQ(Localization::DeviceLocaleFromEnvironment(), "pt_BR.UTF-8");
  // Both branches are cast to void, which gives the conditional one type and drops the results.
  for (int i = 0; i < 3; ++i) had[i] ? (void)setenv(names[i], saved[i].c_str(), 1) : (void)unsetenv(names[i]);
}

TEST(LocalizationTest, FakeRuntimeIsCurrentWhenInstalled) {
  // A Swiss German locale with only English and German on offer falls back to de-DE, as de_AT does
  // on the desktop.
  auto fake = testing_support::FakeLocalization::EnglishAndGerman("de_CH");
  // Install hands back the runtime it replaces, which is put back at the end so that later tests
  // in the process don't see the fake.
  auto before = Localization::Install(fake);
  EXPECT_EQ(&Localization::Current(), fake.get());
  EXPECT_EQ(Localization::Current().DeviceLanguage()->code, "de-DE");
  ASSERT_TRUE(Localization::Current().SwitchLanguage("de-DE"));
  EXPECT_EQ(Localization::Current().GetText("Resume"), "Weiter");
  Localization::Install(before);
}

}  // namespace
