#pragma once
// The developer dialogs: a text with a grid of buttons over a dimmed full-screen panel, on a
// canvas of their own above everything else ("Canvas Debug"). A button press runs its action and
// then closes the dialog; a press on the dimmed background closes it too. The canvas belongs to
// the scene: after a scene change the next use builds a new, empty one, and ids start again at 1.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "devtools/DebugModule/DialogQueue.h"
#include "engine/ui/Button.h"

namespace Quorva::DebugModule::DebugWindows {

struct ButtonInfo {
  std::string Name;
  std::function<void()> OnClickEvent;
  /// The button's key in its dialog; every caller passes -1.
  int ID = -1;
};

struct ModalDialogObject {
  DialogType Type = DialogType::DialogBox;
  engine::Ref<engine::SceneObject> Object;
  std::map<int, engine::Ref<engine::Button>> ButtonList;
  std::vector<std::function<void()>> BackgroundClickActionList;
};

class ModalWindow final : public DialogQueue<ModalDialogObject> {
 public:
  using DialogObject = ModalDialogObject;
  using DialogType = DebugWindows::DialogType;

  std::string ButtonPrefab = "DialogBoxButtonPrefab";
  std::string QuestionDialogPrefab = "DialogBoxPrefab";

  /// The live canvas, built on first use.
  static ModalWindow& instance();

  /// Builds a hidden dialog; its id.
  int CreateDialogBox(const std::string& question, const std::vector<ButtonInfo>& buttons);
  /// Builds a dialog and asks for it to be shown; its id.
  int Show(const std::string& question, const std::vector<ButtonInfo>& buttons);
  using DialogQueue::Show;
  /// The number of lines (columns of the grid) of the dialog's buttons, clamped to 1..9.
  void SetDialogLinesCount(int dialogID, int count);
  void UpdateInputHandler(int resID) override;
  void SetBackgroundClick(int resID, const std::vector<std::function<void()>>& actions);
  /// Moves the object under the dialog's object, keeping its local scale.
  void MakePartOfDialog(int dialogID, engine::SceneObject& part);
  void EnableButtons(int dialogID, bool flag, const std::vector<int>& buttons);
  /// Among the buttons of a dialog object's "ButtonPanel", those with these object names.
  void EnableDialogBoxButtons(engine::SceneObject& dialog, bool flag, const std::vector<std::string>& names);

  void OnDestroy() override;
};

}  // namespace Quorva::DebugModule::DebugWindows
