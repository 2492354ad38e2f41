/*
 * Pushes the loaded table's words into the paired text widgets. The keys stay in the pairs, not in
 * the widgets, so the same pass can run again after a change of language.
 */
#include "core/lang/LocalizationObjectReferences.h"

#include "core/lang/LocalizationManagerGRX.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(LocalizationObjectReferences);

// Asking for the manager may create it, which switches the runtime before the table is read.
void LocalizationObjectReferences::RefreshLanguageLables() {
  SetLanguageToLabels(LocalizationManagerGRX::instance().currentlyLanguageDatabase());
}

void LocalizationObjectReferences::SetLanguageToLabels(const engine::Localization::Table& database) {
  for (LocalizationPair& pair : Pairs) {
    engine::UiText* text = pair.UITextReference.get();
    if (!text) {
      engine::Log::Warning("Text label is null. Please check it");
      continue;
    }
    auto it = database.find(pair.StringKey);
    if (it != database.end()) text->SetText(it->second);
    else LogMissingLocalizationKey(pair.StringKey);
  }
}
