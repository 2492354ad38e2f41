/*
 * Stores the next language on creation, shows the current code at start, and reloads the active
 * scene on "OnNext". The reload creates the component again, so each press moves one language on.
 */
#include "devtools/TestLocalization.h"

#include "core/lang/LocalizationManagerGRX.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"

ENGINE_REGISTER_COMPONENT(TestLocalization);

void TestLocalization::OnCreate() { LocalizationManagerGRX::instance().SaveNextAvailableLanguage(false); }

void TestLocalization::OnStart() {
  if (t) t->SetText(LocalizationManagerGRX::instance().currentlyLanguageCode());
}

bool TestLocalization::OnMessage(std::string_view message, const std::any&) {
  if (message != "OnNext") return false;
  OnNext();
  return true;
}

void TestLocalization::OnNext() { engine::SceneManager::LoadScene(engine::SceneManager::activeSceneName()); }
