/*
 * Exercises the modal dialogs and the timed popups. CreateDialogBox makes a dialog and returns its
 * id, and Show puts it up or, while another one is up, adds it to the queue. Closing the shown
 * dialog, by a button, by the background or by Show with false, brings up the next in the queue.
 * The tests read the window's own state for this: activeWindow, which is -1 when nothing is up,
 * queueWindows and dialogMap.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/DebugModule/InputHandler.h"
#include "devtools/DebugModule/ModalWindow.h"
#include "devtools/DebugModule/PopUpWindow.h"
#include "engine/core/Time.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/UiText.h"
#include "tests/support/EngineFixture.h"

namespace {

using Quorva::DebugModule::DebugWindows::ButtonInfo;
using Quorva::DebugModule::DebugWindows::ModalWindow;
using Quorva::DebugModule::DebugWindows::PopUpWindow;

class ModalWindowTest : public testing_support::EngineTest {
 protected:
  ModalWindow& modal() { return ModalWindow::instance(); }
  // Makes a dialog without showing it. Its one button has the id -1, under which ButtonOf finds
  // it, and a press records the question. The action keeps the pointer, so the vector must live as
  // long as the dialog can be pressed.
  int Make(const std::string& question, std::vector<std::string>* pressed = nullptr) {
    return modal().CreateDialogBox(question, {{"OK", [pressed, question] {
                                                 if (pressed) pressed->push_back(question);
                                               }, -1}});
  }
  engine::Button& ButtonOf(int id) { return *modal().dialogMap.at(id).ButtonList.at(-1); }
  std::string ShownText() {
    if (modal().activeWindow < 0) return "";
    auto& object = *modal().dialogMap.at(modal().activeWindow).Object;
    return object.transform().Find("QuestionText")->object().GetComponent<engine::UiText>()->text;
  }
  // A press on the background is a pointer down followed by an up, both given straight to the
  // input handler.
  void PressBackground() {
    engine::PointerEventData event;
    modal().inputHandler->OnPointerDown(event);
    modal().inputHandler->OnPointerUp(event);
  }
};

TEST_F(ModalWindowTest, DialogsAskedForWhileOneIsUpAreShownInRequestOrder) {
  std::vector<std::string> pressed;
  const int a = Make("A", &pressed), b = Make("B", &pressed), c = Make("C", &pressed);
  modal().Show(a, true);
  modal().Show(b, true);
  modal().Show(c, true);
  EXPECT_EQ(ShownText(), "A");
  // The first dialog went up at once and never entered the queue; only the waiting ones are in it.
  EXPECT_EQ(modal().queueWindows, (std::vector<int>{b, c}));
  ButtonOf(a).Click();
  EXPECT_EQ(ShownText(), "B");
  EXPECT_EQ(modal().queueWindows, (std::vector<int>{b, c})) << "the shown one stays at the head";
  // B is closed without its button, so its action does not run and B is absent from the recorded
  // presses.
  PressBackground();
  EXPECT_EQ(ShownText(), "C");
  ButtonOf(c).Click();
  EXPECT_EQ(modal().activeWindow, -1);
  EXPECT_FALSE(modal().panel->activeSelf());
  EXPECT_EQ(pressed, (std::vector<std::string>{"A", "C"})) << "the background runs no button's action";
}

TEST_F(ModalWindowTest, TheQueueRulesForTheShownAndTheWaitingDialogs) {
  const int a = Make("A"), b = Make("B");
  // Asking for the visible dialog again queues it; closing it takes that id out, and nothing follows.
  modal().Show(a, true);
  modal().Show(a, true);
  EXPECT_EQ(modal().queueWindows, std::vector<int>{a});
  modal().Show(a, false);
  EXPECT_EQ(modal().activeWindow, -1);
  EXPECT_TRUE(modal().queueWindows.empty());
  // Hiding a waiting dialog takes it out of the queue and leaves the shown one.
  modal().Show(a, true);
  modal().Show(b, true);
  modal().Show(b, false);
  EXPECT_EQ(ShownText(), "A");
  EXPECT_TRUE(modal().queueWindows.empty());
  // An unknown id changes nothing and says so.
  modal().ForceShow(99, true);
  EXPECT_EQ(modal().activeWindow, a);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Can't find dialog with id: 99"));
  EXPECT_FALSE(modal().DestroyDialog(99));
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Can't find dialog ID: 99"));
}

TEST_F(ModalWindowTest, AButtonRunsItsActionBeforeItClosesTheDialog) {
  std::vector<std::string> order;
  int id = 0;
  // Here Show creates and shows in one call and returns the id only afterwards, so the action
  // captures id by reference and reads it when pressed.
  id = modal().Show("Q", {{"Go", [&] { order.push_back(modal().activeWindow == id ? "action while up" : "late"); }, -1}});
  ButtonOf(id).Click();
  order.push_back(modal().activeWindow == -1 ? "closed" : "still up");
  EXPECT_EQ(order, (std::vector<std::string>{"action while up", "closed"}));
}

TEST_F(ModalWindowTest, ButtonsOfOneIdKeepOnlyTheLastAndTheGridTakesOneToNineLines) {
  std::vector<ButtonInfo> buttons;
  // All 24 buttons share the id -1. ButtonList is keyed by id and ends with the last one, "b23",
  // yet all 24 button objects stay in the panel.
  for (int i = 0; i < 24; ++i) buttons.push_back({"b" + std::to_string(i), [] {}, -1});
  const int id = modal().CreateDialogBox("many", buttons);
  auto& dialog = modal().dialogMap.at(id);
  EXPECT_EQ(dialog.ButtonList.size(), 1u);
  auto* text = dialog.ButtonList.at(-1)->object().transform().Find("Text")->object().GetComponent<engine::UiText>();
  EXPECT_EQ(text->text, "b23");
  EXPECT_EQ(dialog.Object->transform().Find("ButtonPanel")->children().size(), 24u);
  EXPECT_EQ(dialog.Object->name(), "QuestionDialog");

  auto* grid = dialog.Object->GetComponentInChildren<engine::GridLayoutGroup>(true);
  ASSERT_NE(grid, nullptr);
  // Pairs of the count asked for and the count set: 0 is raised to 1, 12 is cut to 9 and 2 stays.
  // The log names the number asked for, not the one set.
  for (auto [asked, set] : std::vector<std::pair<int, int>>{{0, 1}, {12, 9}, {2, 2}}) {
    modal().SetDialogLinesCount(id, asked);
    EXPECT_EQ(grid->constraintCount, set) << asked;
    EXPECT_TRUE(log().Contains("find dialog with id:" + std::to_string(id) + " and set lines count to " + std::to_string(asked)));
  }
  modal().SetDialogLinesCount(42, 2);
  EXPECT_TRUE(log().Contains("can't find dialog with id:42"));
}

TEST_F(ModalWindowTest, ASceneChangeLeavesANewEmptyCanvas) {
  const int id = Make("old");
  EXPECT_EQ(id, 1);
  ASSERT_TRUE(world().LoadSceneNow("Empty"));
  EXPECT_FALSE(modal().HasWindow(id));
  // The new dialog gets the id the old one had, so an id kept across a scene change can name a
  // different dialog.
  EXPECT_EQ(Make("new"), 1) << "ids start again";
}

TEST_F(ModalWindowTest, APopUpHidesAfterItsGameSecondsAndWaitsWhilePaused) {
  PopUpWindow& popup = PopUpWindow::instance();
  const int first = popup.Show("one", 1.0f);
  // The second popup waits in the queue, as the first is still up.
  const int second = popup.Show("two", 1.0f);
  EXPECT_EQ(popup.activeWindow, first);
  engine::Time::SetTimeScale(0);
  RunSeconds(3);
  EXPECT_EQ(popup.activeWindow, first) << "paused: still up";
  engine::Time::SetTimeScale(1);
  // 1.1 seconds end the first popup. Had the second one's time run from its request, it would be
  // over by now too; it starts when the popup appears, so another 1.1 seconds are needed.
  RunSeconds(1.1f);
  EXPECT_EQ(popup.activeWindow, second) << "the queued popup gets its own time";
  RunSeconds(1.1f);
  EXPECT_EQ(popup.activeWindow, -1);
}

}  // namespace
