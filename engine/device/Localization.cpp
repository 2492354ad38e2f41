/*
 * Matches the device's locale against the supported languages and serves texts from one loaded
 * table. The desktop constructor reads the list of languages, and SwitchLanguage then checks a
 * code against that list, has LoadTable read the table, stores both and raises the event. GetText
 * finds nothing until a switch has succeeded. Locale names and language codes go through the same
 * splitter, so "de_DE.UTF-8" and "de-DE" compare equal.
 */
#include "engine/device/Localization.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/device/CurrentInstance.h"
#include "engine/device/JsonFile.h"

namespace engine {

namespace {

struct LocaleParts {
  std::string language;  // lower case
  std::string region;    // upper case
};

/// "de_DE.UTF-8@euro", "pt-BR", "fr" -> language and region; the C locale reads as English.
LocaleParts SplitLocale(std::string_view locale) {
  // The encoding and modifier go first, so "C.UTF-8" is also recognised as the C locale below.
  locale = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || locale == "C" || locale == "POSIX") return {"en", ""};
  // Without a separator cut is npos: the first loop then takes the whole text and the region stays
  // empty. "pt-BR" has cut 2 and gives "pt" and "BR".
  size_t cut = locale.find_first_of("-_");
  LocaleParts parts;
  // The cast to unsigned char matters: std::tolower is undefined for negative values other than
  // EOF.
  for (char c : locale.substr(0, cut)) parts.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (cut != std::string_view::npos)
    for (char c : locale.substr(cut + 1)) parts.region += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return parts;
}

// English names of the languages a device is likely to report, by ISO 639-1 code.
constexpr std::pair<std::string_view, std::string_view> kEnglishNames[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"ca", "Catalan"},
    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"en", "English"},
    {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},
    {"fo", "Faroese"},   {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"ms", "Malay"},      {"nb", "Norwegian"},
    {"nl", "Dutch"},     {"nn", "Norwegian"},  {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sr", "Serbian"},
    {"sv", "Swedish"},   {"th", "Thai"},       {"tr", "Turkish"},    {"uk", "Ukrainian"},  {"vi", "Vietnamese"},
    {"zh", "Chinese"},
};

// A code becomes part of a file name in LoadTable, so dots and path separators are refused, as is
// an empty code.
bool IsPlainCode(std::string_view code) {
  return !code.empty() && std::all_of(code.begin(), code.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  });
}

}  // namespace

Localization::Localization(std::vector<Language> languages, std::string deviceLocale) : languages_(std::move(languages)) {
  LocaleParts parts = SplitLocale(deviceLocale);
  deviceLanguage_ = std::move(parts.language);
  deviceRegion_ = std::move(parts.region);
}

// One pass does both matches: an exact one returns at once, while the first entry with only the
// language in common is remembered. With en-US and en-GB listed, a device of en_GB gets en-GB and
// one of en_AU gets en-US.
std::optional<Localization::Language> Localization::DeviceLanguage() const {
  const Language* sameLanguage = nullptr;
  for (const Language& language : languages_) {
    LocaleParts parts = SplitLocale(language.code);
    if (parts.language != deviceLanguage_) continue;
    if (parts.region == deviceRegion_) return language;
    if (!sameLanguage) sameLanguage = &language;
  }
  if (sameLanguage) return *sameLanguage;
  return std::nullopt;
}

std::string Localization::DeviceLanguageEnglishName() const {
  for (const auto& [code, name] : kEnglishNames)
    if (code == deviceLanguage_) return std::string(name);
  return "Unknown";
}

bool Localization::SwitchLanguage(std::string_view code) {
  // The code must match the list exactly, including case and separator: "en_us" does not find
  // "en-US".
  auto it = std::find_if(languages_.begin(), languages_.end(), [&](const Language& l) { return l.code == code; });
  if (it == languages_.end()) {
    Log::Warning("Localization: \"" + std::string(code) + "\" is not a supported language");
    return false;
  }
  Language language = *it;  // LoadTable may replace the list
  std::optional<Table> table = LoadTable(language);
  // Nothing has been changed up to here, so a failed load keeps the old language and its table
  // together.
  if (!table) return false;
  loaded_ = std::move(language);
  table_ = std::move(*table);
  // Raised last, so that handlers reading GetText or LoadedLanguage already see the new language.
  // Switching to the language already loaded reloads its table and raises this too.
  languageChanged.Raise();
  return true;
}

std::optional<std::string> Localization::GetText(std::string_view key) const {
  auto it = table_.find(key);
  if (it == table_.end()) return std::nullopt;
  return it->second;
}

Localization& Localization::Current() { return *device::SlotOf<Localization, DesktopLocalization>().Get(); }

std::shared_ptr<Localization> Localization::Install(std::shared_ptr<Localization> localization) {
  return device::SlotOf<Localization, DesktopLocalization>().Install(std::move(localization));
}

std::string Localization::DeviceLocaleFromEnvironment() {
  // A variable that is set but empty counts as unset, and the next one is tried.
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* value = std::getenv(name); value && *value) return value;
  return "C";
}

std::filesystem::path DesktopLocalization::DefaultFolder() {
  return Content::root() / "lang";
}

// The base starts with an empty list, which is filled at the end. If the list file is missing or
// malformed it stays empty, and SwitchLanguage then refuses every code.
DesktopLocalization::DesktopLocalization(std::filesystem::path folder, std::string deviceLocale)
    : Localization({}, std::move(deviceLocale)), folder_(std::move(folder)) {
  std::filesystem::path file = folder_ / "languages.json";
  auto json = device::ParseJsonFile(Content::ReadFile(file), file.string());
  if (!json) {
    Log::Error(file.string() + ": no list of languages");
    return;
  }
  if (!json->is_array()) {
    Log::Error(file.string() + ": expected an array of languages");
    return;
  }
  std::vector<Language> languages;
  for (size_t i = 0; i < json->size(); ++i) {
    const auto& item = (*json)[i];
    // For an item that is not an object, end() stands for "not found", so one test below covers
    // both cases.
    auto code = item.is_object() ? item.find("code") : item.end();
    auto name = item.is_object() ? item.find("name") : item.end();
    // The end() checks must come before the dereferences, and the string checks before get_ref,
    // which throws on another type.
    if (code == item.end() || name == item.end() || !code->is_string() || !name->is_string() ||
        !IsPlainCode(code->get_ref<const std::string&>())) {
      Log::Error(file.string() + ": language " + std::to_string(i) +
                 ": expected {\"code\", \"name\"} with a code of letters, digits, \"-\" and \"_\"");
      // Only the bad entry is dropped; the others keep their order, which decides the fallback in
      // DeviceLanguage.
      continue;
    }
    languages.push_back({code->get<std::string>(), name->get<std::string>()});
  }
  SetLanguages(std::move(languages));
}

std::optional<Localization::Table> DesktopLocalization::LoadTable(const Language& language) {
  std::filesystem::path file = folder_ / (language.code + ".json");
  auto json = device::ParseJsonFile(Content::ReadFile(file), file.string());
  if (!json) {
    Log::Error(file.string() + ": the table of " + language.englishName + " cannot be loaded");
    return std::nullopt;
  }
  if (!json->is_object()) {
    Log::Error(file.string() + ": expected an object of keys and texts");
    return std::nullopt;
  }
  Table table;
  // An entry that is not a text is skipped without failing the load, so GetText reports that key
  // as missing.
  for (const auto& [key, text] : json->items()) {
    if (!text.is_string()) {
      Log::Error(file.string() + ": \"" + key + "\": expected a text");
      continue;
    }
    table.emplace(key, text.get<std::string>());
  }
  return table;
}

}  // namespace engine
