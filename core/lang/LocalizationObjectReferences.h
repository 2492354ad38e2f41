#pragma once
// Fills a window's texts from the current language: each pair names a key and the text widget
// that shows it. It fills them when it starts, and again when the settings window asks after a
// change of language. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/device/Localization.h"
#include "engine/ui/UiText.h"

struct LocalizationPair {
  std::string StringKey;
  engine::Ref<engine::UiText> UITextReference;

  template <class V>
  void Fields(V& v) {
    v("StringKey", StringKey);
    v("UITextReference", UITextReference);
  }
};

class LocalizationObjectReferences : public engine::Component {
 public:
  std::vector<LocalizationPair> Pairs;

  template <class V>
  void Fields(V& v) {
    v("Pairs", Pairs);
  }

  /// The texts of the language the manager has loaded.
  void RefreshLanguageLables();
  /// Sets each paired text to its key's text; a key the table lacks is logged and its text kept,
  /// a pair without a text is logged and skipped.
  void SetLanguageToLabels(const engine::Localization::Table& database);

  void OnStart() override { RefreshLanguageLables(); }
};
