#pragma once
// Which texts of a screen follow the player's language. A text is taken care of when a component's
// field points at it: a word list translates it (LocalizationObjectReferences, interfacesLocalizator)
// or the screen's code writes it. Any other text keeps the words it was made with.
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiText.h"
#include "tests/support/LanguageTables.h"

namespace testing_support {

/// The texts a component's fields point at, in nested records and lists too.
inline std::vector<engine::UiText*> WrittenTexts(engine::Component& component) {
  std::vector<engine::UiText*> found;
  const engine::ComponentType* type = engine::ComponentRegistry::Find(typeid(component));
  if (type == nullptr || !type->references) return found;
  type->references(component, [&found](const std::type_index& named, engine::Object* target) {
    if (named == typeid(engine::UiText)) found.push_back(static_cast<engine::UiText*>(target));
  });
  return found;
}

inline std::string PathOf(const engine::SceneObject& object) {
  std::string path = object.name();
  for (const engine::Transform* t = object.transform().parent(); t; t = t->parent()) path = t->object().name() + "/" + path;
  return path;
}

/// Each text among `texts` that shows a word of the English table (a key or its English words)
/// while none of `components` points at it: it reads English in every language. One line each.
inline std::vector<std::string> UntranslatedWords(const std::vector<engine::Component*>& components,
                                                  const std::vector<engine::UiText*>& texts) {
  std::set<std::string> english;
  const WordTable table = LanguageTables().front().second;
  for (const auto& [key, words] : table) {
    english.insert(key);
    english.insert(words);
  }
  std::set<const engine::UiText*> handled;
  for (engine::Component* component : components)
    for (engine::UiText* text : WrittenTexts(*component)) handled.insert(text);
  std::vector<std::string> found;
  for (engine::UiText* text : texts)
    if (english.count(text->text) && !handled.count(text))
      found.push_back(PathOf(text->object()) + " stays \"" + text->text + "\"");
  return found;
}

/// The same for everything under `root`.
inline std::vector<std::string> UntranslatedWords(const engine::SceneObject& root) {
  return UntranslatedWords(root.GetComponentsInChildren<engine::Component>(true),
                           root.GetComponentsInChildren<engine::UiText>(true));
}

}  // namespace testing_support
