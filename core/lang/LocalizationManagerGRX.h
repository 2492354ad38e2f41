#pragma once
// The language manager: picks the language at its first use in a scene (the saved choice, else the
// device's language, else English), switches the localisation runtime to it, and saves a choice
// the player makes. It lives on "_localizationManager" in the scene that first used it; the next
// scene makes its own, which switches the runtime again. Main thread only.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/device/Localization.h"

class LocalizationManagerGRX : public engine::Component {
 public:
  /// Settings-store key of the saved language code.
  std::string keyForSaving = "currentlyLanguageCode";

  /// The live manager of the current scene, made (and the runtime switched) when there is none.
  static LocalizationManagerGRX& instance();

  /// The localisation runtime this manager drives.
  engine::Localization& languageManager() const { return engine::Localization::Current(); }

  /// The language to start with: the saved code, else the supported language matching the
  /// device's, else the last supported one whose English name contains the device language's,
  /// else "en-US". Only a saved code comes from the store; nothing is written here.
  std::string LoadLanguageCode() const;
  /// Stores the code (the store is written to disk with the next save of the progress).
  void SaveLanguageCode(const std::string& code);
  /// Stores a supported code and switches to it; an unsupported one changes nothing.
  void SaveNextAvailableLanguage(const std::string& code);
  void SaveNextAvailableLanguage(const char* code) { SaveNextAvailableLanguage(std::string(code)); }
  /// Stores the supported language after the current one (the last wraps to the first) and
  /// switches to it only when `change` is set.
  void SaveNextAvailableLanguage(bool change);

  /// The code of the language the runtime has loaded.
  std::string currentlyLanguageCode() const { return languageManager().LoadedLanguageCode(); }
  /// The loaded language's texts by key.
  const engine::Localization::Table& currentlyLanguageDatabase() const { return languageManager().CurrentTable(); }

  void OnCreate() override;

 private:
};

/// Writes the line for a key that the language's table lacks.
void LogMissingLocalizationKey(std::string_view key);
