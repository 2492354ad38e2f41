/*
 * Chooses a language code and hands it to the engine's localisation runtime, which holds the
 * loaded table. Creation only reads the stored choice and switches; the save methods write the
 * settings store, and the two that pick a supported language save before they switch. The stored
 * code is what the next manager's creation starts from.
 */
#include "core/lang/LocalizationManagerGRX.h"

#include <vector>

#include "core/SingleInstance.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/store/SettingsStore.h"

ENGINE_REGISTER_COMPONENT(LocalizationManagerGRX);

namespace {

constinit NamedInstance<LocalizationManagerGRX> theManager{"_localizationManager"};

}  // namespace

LocalizationManagerGRX& LocalizationManagerGRX::instance() { return theManager.get(); }

void LocalizationManagerGRX::OnCreate() { languageManager().SwitchLanguage(LoadLanguageCode()); }

std::string LocalizationManagerGRX::LoadLanguageCode() const {
  engine::SettingsStore& store = engine::SettingsStore::Current();
  if (store.HasKey(keyForSaving)) return store.GetString(keyForSaving);
  engine::Localization& runtime = languageManager();
  if (auto device = runtime.DeviceLanguage()) return device->code;
  const std::string deviceName = runtime.DeviceLanguageEnglishName();
  std::string code;
  // There is no break, so the last match wins. The device's name is searched for inside the
  // supported one: "English" matches "English (US)", but not the other way round.
  for (const engine::Localization::Language& language : runtime.SupportedLanguages())
    if (language.englishName.find(deviceName) != std::string::npos) code = language.code;
  return code.empty() ? "en-US" : code;
}

void LogMissingLocalizationKey(std::string_view key) {
  engine::Log::Warning("Localization data base isn't contains key \"" + std::string(key) + "\"");
}

void LocalizationManagerGRX::SaveLanguageCode(const std::string& code) {
  engine::Log::Info("save language: " + code);
  engine::SettingsStore::Current().SetString(keyForSaving, code);
}

void LocalizationManagerGRX::SaveNextAvailableLanguage(const std::string& code) {
  // A copy: a switch may reload the runtime's list.
  const std::vector<engine::Localization::Language> languages = languageManager().SupportedLanguages();
  for (const engine::Localization::Language& language : languages) {
    if (language.code != code) continue;
    SaveLanguageCode(code);
    languageManager().SwitchLanguage(code);
  }
}

void LocalizationManagerGRX::SaveNextAvailableLanguage(bool change) {
  const std::vector<engine::Localization::Language> languages = languageManager().SupportedLanguages();
  if (languages.empty()) return;
  // The first code stands when the current one is last or not in the list: of en, de, fr, a
  // current de gives fr and a current fr gives en.
  std::string candidate = languages.front().code;
  const std::string current = currentlyLanguageCode();
  for (size_t i = 0; i + 1 < languages.size(); ++i)
    if (languages[i].code == current) {
      candidate = languages[i + 1].code;
      break;
    }
  SaveLanguageCode(candidate);
  // Without the switch the loaded code stays, so calling again picks the same candidate.
  if (change) languageManager().SwitchLanguage(candidate);
}
