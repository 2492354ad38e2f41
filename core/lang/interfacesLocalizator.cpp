#include "core/lang/interfacesLocalizator.h"

#include "core/lang/LocalizationManagerGRX.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(interfacesLocalizator);

void interfacesLocalizator::Refresh() { database = LocalizationManagerGRX::instance().currentlyLanguageDatabase(); }

std::optional<std::string> interfacesLocalizator::GetWord(std::string_view key) const {
  auto it = database.find(key);
  if (it == database.end()) {
    LogMissingLocalizationKey(key);
    return std::nullopt;
  }
  return it->second;
}

void interfacesLocalizator::OnStart() {
  for (const engine::Ref<engine::UiText>& ref : textsToLocalize) {
    engine::UiText* text = ref.get();
    if (!text) continue;
    std::optional<std::string> word = GetWord(text->text);
    if (word && !word->empty()) text->SetText(*word);
  }
}
