/*
 * Builds dialogs out of prefabs and connects their buttons and background to the shared queue.
 * CreateDialogBox makes a hidden object, registers it in dialogMap under a new id and sizes it;
 * Show then hands that id to the queue, which calls back into UpdateInputHandler to point the
 * panel's press action at the dialog. The other methods adjust a dialog that already exists, and
 * those taking an id do nothing to an unknown one.
 */
#include "devtools/DebugModule/ModalWindow.h"

#include <algorithm>

#include "devtools/DebugModule/InputHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"

namespace Quorva::DebugModule::DebugWindows {

ENGINE_REGISTER_COMPONENT(ModalWindow);

namespace {

engine::Ref<ModalWindow> theInstance;

// A template without the named child, or whose child has no text component, is left as it is.
void SetChildText(engine::SceneObject& object, std::string_view child, const std::string& value) {
  engine::Transform* found = object.transform().Find(child);
  engine::UiText* text = found ? found->object().GetComponent<engine::UiText>() : nullptr;
  if (text) text->text = value;
}

// Prefers a grid on the dialog itself, then searches its children, inactive ones included because
// dialogs are built hidden.
engine::GridLayoutGroup* GridOf(engine::SceneObject& dialog) {
  if (auto* grid = dialog.GetComponent<engine::GridLayoutGroup>()) return grid;
  return dialog.GetComponentInChildren<engine::GridLayoutGroup>(true);
}

// The dialog's frame grows with its grid of buttons, keeping the margins the template gives
// around the grid's object.
void FitToButtons(engine::SceneObject& dialog) {
  auto* root = dynamic_cast<engine::RectTransform*>(&dialog.transform());
  engine::GridLayoutGroup* grid = GridOf(dialog);
  auto* area = grid ? dynamic_cast<engine::RectTransform*>(&grid->transform()) : nullptr;
  if (!root || !area || area == root) return;
  int cells = 0;
  for (engine::Transform* child : area->children())
    if (child->object().activeSelf() && !child->object().destroying()) ++cells;
  // With no cells the spacing term would be (0 - 1) * spacing, a negative size.
  if (cells == 0) return;
  // Without a fixed column count the buttons are measured as a single row.
  const int columns = grid->constraint == engine::GridLayoutGroup::Constraint::FixedColumnCount
                          ? std::max(1, grid->constraintCount)
                          : cells;
  const int usedColumns = std::min(columns, cells);
  // Rounds up: 5 cells in 2 columns give (5 + 1) / 2 = 3 rows. Width counts only the columns in
  // use, so 2 cells in a 4-column grid are measured as 2 wide.
  const int rows = (cells + columns - 1) / columns;
  // Must be taken before the frame is resized below, as it is the difference between the two
  // current sizes.
  const engine::Vector2 margins = root->size() - area->size();
  const engine::Vector2 content{usedColumns * grid->cellSize.x + (usedColumns - 1) * grid->spacing.x +
                                    static_cast<float>(grid->padding.left + grid->padding.right),
                                rows * grid->cellSize.y + (rows - 1) * grid->spacing.y +
                                    static_cast<float>(grid->padding.top + grid->padding.bottom)};
  root->SetSizeDelta(content + margins);
}

}  // namespace

ModalWindow& ModalWindow::instance() {
  // A canvas already marked for destruction counts as gone, so a new one is built rather than
  // handing out one about to vanish.
  if (ModalWindow* live = theInstance.get(); live && !live->destroying() && !live->object().destroying()) return *live;
  engine::SceneObject& canvas = MakeCanvasObject("Canvas Debug", 1000);
  ModalWindow* made = canvas.AddComponent<ModalWindow>();
  theInstance = made;
  made->BuildPanel(true);
  if (!theInstance) engine::Log::Error("The instance of canvas is null.");
  return *made;
}

void ModalWindow::OnDestroy() {
  // The check keeps an old canvas that is destroyed late from clearing the reference to its
  // replacement.
  if (theInstance.get() == this) theInstance.Reset();
}

int ModalWindow::CreateDialogBox(const std::string& question, const std::vector<ButtonInfo>& buttons) {
  const int id = ++resID;
  engine::SceneObject* dialog = world().Instantiate(QuestionDialogPrefab);
  // Without the prefab a bare object stands in; it has no text child or "ButtonPanel", so the
  // question is not shown and the buttons go straight under the dialog.
  if (!dialog) dialog = &engine::RectTransform::Create(world(), QuestionDialogPrefab).object();
  SetChildText(*dialog, "QuestionText", question);
  dialog->SetName("QuestionDialog");
  dialog->transform().SetParent(panel ? &panel->transform() : &transform(), false);
  dialog->transform().SetLocalScale({1, 1, 1});
  dialog->SetActive(false);
  engine::Transform* buttonPanel = dialog->transform().Find("ButtonPanel");

  DialogObject entry;
  entry.Type = DialogType::DialogBox;
  // The default background action closes the dialog; SetBackgroundClick can replace it.
  entry.BackgroundClickActionList.push_back([this, id] { Show(id, false); });
  for (const ButtonInfo& info : buttons) {
    engine::SceneObject* made = world().Instantiate(ButtonPrefab);
    if (!made) continue;
    SetChildText(*made, "Text", info.Name);
    auto* button = made->GetComponent<engine::Button>();
    if (button) {
      auto action = info.OnClickEvent;
      button->onClick.AddListener([action] {
        if (action) action();
      });
      // Added after the button's own action so that it runs second. An action in dialog 1 that
      // shows dialog 2 finds the panel active and queues it; this close then hides 1 and brings up
      // 2.
      button->onClick.AddListener([this, id] { Show(id, false); });
    }
    made->transform().SetParent(buttonPanel ? buttonPanel : &dialog->transform(), true);
    made->transform().SetLocalScale({1, 1, 1});
    // Buttons sharing an ID overwrite each other here, so EnableButtons reaches the last one only;
    // the earlier ones still appear and respond to presses.
    entry.ButtonList[info.ID] = button;
  }
  entry.Object = dialog;
  dialogMap[id] = std::move(entry);
  FitToButtons(*dialog);
  return id;
}

int ModalWindow::Show(const std::string& question, const std::vector<ButtonInfo>& buttons) {
  const int id = CreateDialogBox(question, buttons);
  // The dialog must be in dialogMap by now, because ForceShow looks the id up there.
  Show(id, true);
  return id;
}

void ModalWindow::SetDialogLinesCount(int dialogID, int count) {
  auto it = dialogMap.find(dialogID);
  if (it == dialogMap.end() || !it->second.Object) {
    engine::Log::Info("can't find dialog with id:" + std::to_string(dialogID));
    return;
  }
  engine::GridLayoutGroup* grid = GridOf(*it->second.Object);
  if (!grid) return;
  grid->constraintCount = std::clamp(count, 1, 9);
  // Another column count changes the number of rows, so the frame has to be measured again.
  FitToButtons(*it->second.Object);
  engine::Log::Info("find dialog with id:" + std::to_string(dialogID) + " and set lines count to " + std::to_string(count));
}

void ModalWindow::UpdateInputHandler(int dialogID) {
  if (!inputHandler) return;
  // Captures the id and looks the dialog up when the press lifts, so a list set later by
  // SetBackgroundClick is used and a destroyed dialog is ignored.
  inputHandler->SetPointerUpAction([this, dialogID] {
    auto it = dialogMap.find(dialogID);
    if (it == dialogMap.end()) return;
    // An action may close the dialog and so change the list: run a copy.
    auto actions = it->second.BackgroundClickActionList;
    for (auto& action : actions)
      if (action) action();
  });
}

void ModalWindow::SetBackgroundClick(int dialogID, const std::vector<std::function<void()>>& actions) {
  auto it = dialogMap.find(dialogID);
  if (it == dialogMap.end()) return;
  // Replaces the whole list, the default close included: a background press then closes the dialog
  // only if one of the given actions does so.
  it->second.BackgroundClickActionList = actions;
}

void ModalWindow::MakePartOfDialog(int dialogID, engine::SceneObject& part) {
  auto it = dialogMap.find(dialogID);
  if (it == dialogMap.end() || !it->second.Object) return;
  // Saved first because reparenting with the world placement kept can rewrite the local scale.
  const engine::Vector3 scale = part.transform().localScale();
  part.transform().SetParent(&it->second.Object->transform(), true);
  part.transform().SetLocalScale(scale);
}

// Keys are the ID values given at creation; those with no live button are skipped.
void ModalWindow::EnableButtons(int dialogID, bool flag, const std::vector<int>& buttons) {
  auto it = dialogMap.find(dialogID);
  if (it == dialogMap.end()) return;
  for (int key : buttons) {
    auto found = it->second.ButtonList.find(key);
    if (found != it->second.ButtonList.end() && found->second) found->second->interactable = flag;
  }
}

// Works on the object rather than an id and matches the names of the button objects, not their
// captions; an empty list changes nothing.
void ModalWindow::EnableDialogBoxButtons(engine::SceneObject& dialog, bool flag, const std::vector<std::string>& names) {
  engine::Transform* buttonPanel = dialog.transform().Find("ButtonPanel");
  if (!buttonPanel) return;
  for (engine::Transform* child : buttonPanel->children()) {
    if (std::find(names.begin(), names.end(), child->object().name()) == names.end()) continue;
    if (auto* button = child->object().GetComponent<engine::Button>()) button->interactable = flag;
  }
}

}  // namespace Quorva::DebugModule::DebugWindows
