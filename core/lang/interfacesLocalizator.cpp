/*
 * Keeps a copy of the language table for word lookups and translates a list of text widgets with
 * it. Creation takes the table; start records each widget's original text as its key, then
 * translates, so later refreshes need no key from the widget.
 */
#include "core/lang/interfacesLocalizator.h"

#include "core/lang/LocalizationManagerGRX.h"
#include "engine/core/Registry.h"

ENGINE_REGISTER_COMPONENT(interfacesLocalizator);

void interfacesLocalizator::Refresh() {
  database = LocalizationManagerGRX::instance().currentlyLanguageDatabase();
  // Once translated, a text no longer holds its key: the keys taken at the start translate it again.
  if (started_) Translate();
}

std::optional<std::string> interfacesLocalizator::GetWord(std::string_view key) const {
  auto it = database.find(key);
  if (it == database.end()) {
    LogMissingLocalizationKey(key);
    return std::nullopt;
  }
  return it->second;
}

void interfacesLocalizator::OnStart() {
  keys_.clear();
  // An unset reference still gets an empty key, which keeps both lists aligned by index.
  for (const engine::Ref<engine::UiText>& ref : textsToLocalize) keys_.push_back(ref ? ref->text : std::string());
  started_ = true;
  Translate();
}

void interfacesLocalizator::Translate() {
  for (size_t i = 0; i < textsToLocalize.size() && i < keys_.size(); ++i) {
    engine::UiText* text = textsToLocalize[i].get();
    if (!text) continue;
    std::optional<std::string> word = GetWord(keys_[i]);
    if (word && !word->empty()) text->SetText(*word);
  }
}
