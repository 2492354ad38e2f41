#pragma once
// A timed developer popup without buttons ("Canvas Debug 2", above the dialogs): it hides itself
// after its seconds of game time, so it stays while the game is paused. Nothing in the game uses it.
#include <string>

#include "devtools/DebugModule/DialogQueue.h"

namespace Quorva::DebugModule::DebugWindows {

struct PopUpDialogObject {
  DialogType Type = DialogType::DialogBox;
  float DuringTime = 0;
  engine::Ref<engine::SceneObject> Object;
};

class PopUpWindow final : public DialogQueue<PopUpDialogObject> {
 public:
  using DialogObject = PopUpDialogObject;
  using DialogType = DebugWindows::DialogType;

  std::string QuestionDialogPrefab = "PopUpPrefab";

  static PopUpWindow& instance();

  int CreateDialogBox(const std::string& question, float during);
  int Show(const std::string& question, float delay);
  using DialogQueue::Show;
  /// A background press does nothing.
  void UpdateInputHandler(int resID) override;

  void OnDestroy() override;

 protected:
  void BeforeShowNow(int dialogID) override;

 private:
  engine::Routine HideAfter(int dialogID, float seconds);
};

}  // namespace Quorva::DebugModule::DebugWindows
