/*
 * Shows text in one UI element and resizes it after each change, to a width measured once and the
 * text's current height. At start it marks the top of its hierarchy to survive scene changes.
 */
#include "devtools/DebugModule/DebugConsole.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Quorva::DebugModule::Console {

ENGINE_REGISTER_COMPONENT(DebugConsole);

int DebugConsole::fixedSizeX() {
  // Zero means not yet measured; a later change of screen size is not followed.
  if (_fixedSizeX == 0) _fixedSizeX = engine::Screen::width();
  return _fixedSizeX;
}

void DebugConsole::OnStart() {
  engine::SceneObject* root = &object();
  while (root->transform().parent()) root = &root->transform().parent()->object();
  world().DontDestroyOnLoad(*root);
}

void DebugConsole::Toggle() { object().SetActive(!object().activeSelf()); }

void DebugConsole::AddText(const std::string& addText) {
  if (text) text->text = "\n" + text->text + addText;
  UpdateSize();
}

void DebugConsole::ClearText() {
  if (text) text->text.clear();
  UpdateSize();
}

void DebugConsole::UpdateSize() {
  if (!text) return;
  // The height is cut to whole pixels, so 40.7 becomes 40. A text without a RectTransform is not
  // resized.
  if (auto* rect = dynamic_cast<engine::RectTransform*>(&text->transform()))
    rect->SetSizeDelta({static_cast<float>(fixedSizeX()), static_cast<float>(static_cast<int>(text->preferredHeight()))});
}

}  // namespace Quorva::DebugModule::Console
