#pragma once
// What the developer dialogs and popups share: dialogs by id under one dimmed panel, at most one
// shown, further requests waiting in a queue in request order. The shown dialog, when it came from
// the queue, stays at the queue's head until it is hidden.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace Quorva::DebugModule::DebugWindows {

class InputHandler;

enum class DialogType { DialogBox = 0, InfoPopUp = 1 };

template <class DialogObjectT>
class DialogQueue : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> panel;
  /// The last dialog id given out; ids start at 1.
  int resID = 0;
  engine::Ref<InputHandler> inputHandler;
  std::map<int, DialogObjectT> dialogMap;
  std::vector<int> queueWindows;
  int activeWindow = -1;

  template <class V>
  void Fields(V&) {}

  bool HasWindow(int key) const { return dialogMap.count(key) > 0; }
  /// Asks for a dialog to be shown (queued while another is up) or hidden.
  void Show(int dialogID, bool flag);
  /// Shows or hides at once, bypassing the queue.
  void ForceShow(int dialogID, bool flag);
  /// Shows the dialog at the head of the queue; the arguments are not used.
  void ExecuteLastInQueue(int dialogID, bool flag);
  void HideAllDialogs();
  bool DestroyDialog(int dialogID);
  void DestroyAll();
  virtual void UpdateInputHandler(int resID) = 0;

 protected:
  /// Runs right before a dialog is shown at once from Show.
  virtual void BeforeShowNow(int) {}
  /// A new overlay canvas object above the game's canvases, scaled by the screen's height.
  static engine::SceneObject& MakeCanvasObject(const char* name, int sortingOrder);
  /// The hidden full-screen "Panel" that holds the dialogs, dimmed or bare, with its press detector.
  void BuildPanel(bool dim);
  static void RemoveFirst(std::vector<int>& queue, int id);
};

}  // namespace Quorva::DebugModule::DebugWindows
