#pragma once
// The localisation runtime: the supported languages in order, the device's language, the language
// loaded now with its table of texts by key, and the switch to another language by code. Main
// thread only.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Localization {
 public:
  struct Language {
    std::string code;         ///< "en-US"
    std::string englishName;  ///< "English"
    bool operator==(const Language&) const = default;
  };
  using Table = std::map<std::string, std::string, std::less<>>;

  /// `deviceLocale` is the device's language as a locale name ("de_DE.UTF-8", "pt-BR").
  Localization(std::vector<Language> languages, std::string deviceLocale);
  virtual ~Localization() = default;

  const std::vector<Language>& SupportedLanguages() const { return languages_; }
  /// The supported language that matches the device's: same language and region first, then the
  /// first of the same language; nothing when none matches.
  std::optional<Language> DeviceLanguage() const;
  /// The English name of the device's language ("German"); "English" for the C and POSIX locales,
  /// "Unknown" for a language this runtime does not know.
  std::string DeviceLanguageEnglishName() const;

  /// Loads a supported language's table and raises `languageChanged`. An unsupported code, or one
  /// whose table cannot be loaded, leaves the loaded language as it was and returns false.
  bool SwitchLanguage(std::string_view code);
  /// The language loaded now; nothing before the first switch.
  const std::optional<Language>& LoadedLanguage() const { return loaded_; }
  /// Its code, or empty.
  std::string LoadedLanguageCode() const { return loaded_ ? loaded_->code : std::string(); }
  const Table& CurrentTable() const { return table_; }
  /// The key's text in the loaded language; nothing when the table lacks it.
  std::optional<std::string> GetText(std::string_view key) const;
  bool HasKey(std::string_view key) const { return table_.find(key) != table_.end(); }

  /// Raised after each switch.
  Event<> languageChanged;

  /// The installed runtime; by default a desktop one over content/lang and the environment's locale.
  static Localization& Current();
  /// Installs a runtime (nullptr: the default). Returns the one installed before.
  static std::shared_ptr<Localization> Install(std::shared_ptr<Localization> localization);

  /// The locale the environment gives for messages: LC_ALL, else LC_MESSAGES, else LANG; "C" when
  /// none is set.
  static std::string DeviceLocaleFromEnvironment();

 protected:
  /// The table of a supported language; nothing when it cannot be loaded (say why in the log).
  virtual std::optional<Table> LoadTable(const Language& language) = 0;
  void SetLanguages(std::vector<Language> languages) { languages_ = std::move(languages); }

 private:
  std::vector<Language> languages_;
  std::string deviceLanguage_;  // lower case, "de"
  std::string deviceRegion_;    // upper case, "DE"; may be empty
  std::optional<Language> loaded_;
  Table table_;
};

/// The desktop runtime reads its tables from a folder of JSON files:
/// - "languages.json": the supported languages in order, [{"code": "en-US", "name": "English"}, ...];
///   a code is letters, digits, "-" and "_" only;
/// - "<code>.json" for each: an object of keys and texts, {"Pause": "Pause", ...}.
class DesktopLocalization final : public Localization {
 public:
  /// The game's tables: lang/ of the content folder.
  static std::filesystem::path DefaultFolder();

  explicit DesktopLocalization(std::filesystem::path folder = DefaultFolder(),
                               std::string deviceLocale = DeviceLocaleFromEnvironment());

 protected:
  std::optional<Table> LoadTable(const Language& language) override;

 private:
  std::filesystem::path folder_;
};

}  // namespace engine
