#pragma once
// Language demos. TestLocalization stores the next supported language (the switch to it comes
// with the next load of a scene) and shows the code of the current one; its OnNext, for a button,
// loads the scene again. TestLocalizationScript is a settings asset with a list of languages that
// nothing reads.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/UiText.h"

class TestLocalization final : public engine::Component {
 public:
  engine::Ref<engine::UiText> t;

  template <class V>
  void Fields(V& v) {
    v("t", t);
  }

  void OnCreate() override;
  void OnStart() override;
  bool OnMessage(std::string_view message, const std::any& argument) override;
  void OnNext();
};

class TestLocalizationScript {
 public:
  struct Language {
    std::string Code;
    bool isActive = false;

    template <class V>
    void Fields(V& v) {
      v("Code", Code);
      v("isActive", isActive);
    }
  };

  std::vector<Language> Languages;

  template <class V>
  void Fields(V& v) {
    v("Languages", Languages);
  }
};
