#pragma once
// One row of the configuration versions screen: a table's name, the date of its cached copy, and
// a Load button that is green with the server's date when the server holds a newer copy.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"

class DebugSceneConfigNode final : public engine::Component {
 public:
  /// Fetches the named table and reports whether its copy was written.
  using LoadAction = std::function<void(const std::string& name, std::function<void(bool)> done)>;

  engine::Ref<engine::UiText> nameText;
  engine::Ref<engine::UiText> cacheDateText;
  engine::Ref<engine::Button> loadButton;
  engine::Ref<engine::UiText> loadButtonText;

  template <class V>
  void Fields(V& v) {
    v("nameText", nameText);
    v("cacheDateText", cacheDateText);
    v("loadButton", loadButton);
    v("loadButtonText", loadButtonText);
  }

  void Init(LoadAction onUpdate, std::string name, std::string cacheDate, std::string serverDate);
  /// What a press of Load does.
  void OnLoad();

  const std::string& tableName() const { return _name; }
  const std::string& cacheDate() const { return _cacheDate; }
  const std::string& serverDate() const { return _serverDate; }

  static constexpr const char* kGreen = "ui/button_green";
  static constexpr const char* kGrey = "devtools/button_grey";

 private:
  /// Enabled and green with the text as its label, or disabled and grey without one.
  void SetButton(const std::string& text);

  std::string _name;
  std::string _cacheDate;
  std::string _serverDate;
  LoadAction load;
  /// A press waits for its download: a second press meanwhile starts nothing.
  bool loading_ = false;
};
