/*
 * Builds timed text popups and hides them through a routine that waits out the seconds stored with
 * each one. Show with a question makes an entry in dialogMap under a fresh id and passes that id
 * to the inherited Show; BeforeShowNow later reads the duration back from the entry and starts the
 * countdown. The window is a single component on its own canvas, made on the first request.
 */
#include "devtools/DebugModule/PopUpWindow.h"

#include "devtools/DebugModule/InputHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace Quorva::DebugModule::DebugWindows {

ENGINE_REGISTER_COMPONENT(PopUpWindow);

namespace {
engine::Ref<PopUpWindow> theInstance;
}

PopUpWindow& PopUpWindow::instance() {
  // An instance whose component or object is already being destroyed counts as gone, so a call
  // during teardown makes a new canvas instead of returning a dying one.
  if (PopUpWindow* live = theInstance.get(); live && !live->destroying() && !live->object().destroying()) return *live;
  engine::SceneObject& canvas = MakeCanvasObject("Canvas Debug 2", 1100);
  PopUpWindow* made = canvas.AddComponent<PopUpWindow>();
  theInstance = made;
  made->BuildPanel(false);
  return *made;
}

void PopUpWindow::OnDestroy() {
  // A replacement may already be on record by now, so only the instance that is still the recorded
  // one clears the reference.
  if (theInstance.get() == this) theInstance.Reset();
}

int PopUpWindow::CreateDialogBox(const std::string& question, float during) {
  const int id = ++resID;
  engine::SceneObject* dialog = world().Instantiate(QuestionDialogPrefab);
  if (!dialog) dialog = &engine::RectTransform::Create(world(), QuestionDialogPrefab).object();
  if (engine::Transform* found = dialog->transform().Find("QuestionText"))
    if (auto* text = found->object().GetComponent<engine::UiText>()) text->text = question;
  dialog->SetName("QuestionDialog");
  dialog->transform().SetParent(panel ? &panel->transform() : &transform(), false);
  dialog->transform().SetLocalScale({1, 1, 1});
  // The dialog stays hidden until it is shown by its id.
  dialog->SetActive(false);
  DialogObject entry;
  entry.DuringTime = during;
  entry.Object = dialog;
  dialogMap[id] = std::move(entry);
  return id;
}

int PopUpWindow::Show(const std::string& question, float delay) {
  const int id = CreateDialogBox(question, delay);
  Show(id, true);
  return id;
}

void PopUpWindow::UpdateInputHandler(int) {
  if (inputHandler) inputHandler->SetPointerUpAction([] {});
}

void PopUpWindow::BeforeShowNow(int dialogID) {
  auto it = dialogMap.find(dialogID);
  if (it == dialogMap.end()) return;
  StartRoutine(HideAfter(dialogID, it->second.DuringTime));
}

// Only the id and the seconds are carried across the wait, so no reference into dialogMap is held
// while the map may change.
engine::Routine PopUpWindow::HideAfter(int dialogID, float seconds) {
  co_await engine::WaitSeconds{seconds};
  Show(dialogID, false);
}

}  // namespace Quorva::DebugModule::DebugWindows
