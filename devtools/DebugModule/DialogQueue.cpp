/*
 * Decides which of several dialogs sharing one panel is visible. Show either displays a dialog at
 * once or queues it while the panel is active, and hiding the active dialog brings up the next in
 * line. Both ways go through ForceShow, which switches the panel, the dialog and the press action
 * together. activeWindow holds the id being shown, or -1 when none is.
 */
#include "devtools/DebugModule/DialogQueue.h"

#include <algorithm>

#include "devtools/DebugModule/InputHandler.h"
#include "devtools/DebugModule/ModalWindow.h"
#include "devtools/DebugModule/PopUpWindow.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"

namespace Quorva::DebugModule::DebugWindows {

// Drops one occurrence only, so an id requested twice keeps its later request.
template <class D>
void DialogQueue<D>::RemoveFirst(std::vector<int>& queue, int id) {
  auto it = std::find(queue.begin(), queue.end(), id);
  if (it != queue.end()) queue.erase(it);
}

template <class D>
void DialogQueue<D>::Show(int dialogID, bool flag) {
  if (flag) {
    if (panel && panel->activeSelf()) {
      // With dialog 1 up, requests for 2 and 3 leave [2, 3]. Hiding 1 shows 2 but keeps it in the
      // list; hiding 2 removes it, leaving [3], and shows 3.
      queueWindows.push_back(dialogID);
      return;
    }
    BeforeShowNow(dialogID);
    ForceShow(dialogID, true);
    return;
  }
  if (activeWindow == dialogID) {
    // The panel must go inactive first: were it still active, the Show made by ExecuteLastInQueue
    // would queue the next dialog again instead of showing it.
    ForceShow(dialogID, false);
    RemoveFirst(queueWindows, dialogID);
    ExecuteLastInQueue(dialogID, flag);
    return;
  }
  RemoveFirst(queueWindows, dialogID);
}

template <class D>
void DialogQueue<D>::ExecuteLastInQueue(int, bool) {
  if (!queueWindows.empty()) Show(queueWindows.front(), true);
}

template <class D>
void DialogQueue<D>::ForceShow(int dialogID, bool flag) {
  auto it = dialogMap.find(dialogID);
  if (it == dialogMap.end()) {
    engine::Log::Error("Can't find dialog with id: " + std::to_string(dialogID));
    return;
  }
  activeWindow = flag ? dialogID : -1;
  UpdateInputHandler(dialogID);
  if (panel) panel->SetActive(flag);
  // Clears the others so that only the requested dialog can be visible; on a hide this already
  // does the work and the last line changes nothing.
  HideAllDialogs();
  if (!it->second.Object) {
    engine::Log::Error("Can't find dialog with id: " + std::to_string(dialogID));
    return;
  }
  it->second.Object->SetActive(flag);
}

template <class D>
void DialogQueue<D>::HideAllDialogs() {
  for (auto& [id, dialog] : dialogMap)
    if (dialog.Object && dialog.Object->activeSelf()) dialog.Object->SetActive(false);
}

template <class D>
bool DialogQueue<D>::DestroyDialog(int dialogID) {
  auto it = dialogMap.find(dialogID);
  if (it == dialogMap.end()) {
    engine::Log::Error("Can't find dialog ID: " + std::to_string(dialogID));
    return false;
  }
  if (it->second.Object) world().Destroy(*it->second.Object);
  dialogMap.erase(it);
  return true;
}

template <class D>
void DialogQueue<D>::DestroyAll() {
  for (auto& [id, dialog] : dialogMap)
    if (dialog.Object) world().Destroy(*dialog.Object);
  dialogMap.clear();
  resID = 0;
}

template <class D>
engine::SceneObject& DialogQueue<D>::MakeCanvasObject(const char* name, int sortingOrder) {
  engine::RectTransform& rect = engine::RectTransform::Create(engine::World::Current(), name);
  rect.object().AddComponent<engine::Canvas>()->SetSortingOrder(sortingOrder);
  auto* scaler = rect.object().AddComponent<engine::CanvasScaler>();
  scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->matchWidthOrHeight = 1;
  return rect.object();
}

template <class D>
void DialogQueue<D>::BuildPanel(bool dim) {
  engine::RectTransform& rect = engine::RectTransform::Create(world(), "Panel", &transform());
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({1, 1});
  rect.SetSizeDelta({0, 0});
  rect.SetAnchoredPosition(dim ? engine::Vector2{0, 0} : engine::Vector2{1, 1});
  rect.object().SetActive(false);
  if (dim) rect.object().AddComponent<engine::UiImage>()->color = {0, 0, 0, 0.5f};
  inputHandler = rect.object().AddComponent<InputHandler>();
  panel = &rect.object();
}

// The member bodies live in this source file, so a new dialog type needs its own instantiation
// here to link.
template class DialogQueue<ModalDialogObject>;
template class DialogQueue<PopUpDialogObject>;

}  // namespace Quorva::DebugModule::DebugWindows
