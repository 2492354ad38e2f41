#include <string>
#include <vector>

#include "engine/app/InputScript.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/ScrollRect.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

std::vector<std::string>& Events() {
  static std::vector<std::string> events;
  return events;
}

/// Writes every pointer event it gets as "name:event".
class Recorder : public Component,
                 public PointerDownHandler,
                 public PointerUpHandler,
                 public PointerClickHandler,
                 public PointerEnterHandler,
                 public PointerExitHandler,
                 public BeginDragHandler,
                 public DragHandler,
                 public EndDragHandler {
 public:
  void Note(const char* what) { Events().push_back(name() + ":" + what); }
  void OnPointerDown(PointerEventData&) override { Note("down"); }
  void OnPointerUp(PointerEventData&) override { Note("up"); }
  void OnPointerClick(PointerEventData&) override { Note("click"); }
  void OnPointerEnter(PointerEventData&) override { Note("enter"); }
  void OnPointerExit(PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(PointerEventData&) override { Note("begin-drag"); }
  void OnDrag(PointerEventData&) override { Note("drag"); }
  void OnEndDrag(PointerEventData&) override { Note("end-drag"); }
};

/// Takes only down and up, as a level cell does.
class PressOnly : public Component, public PointerDownHandler, public PointerUpHandler {
 public:
  Vector2 downAt, upAt;
  void OnPointerDown(PointerEventData& e) override { downAt = e.position; }
  void OnPointerUp(PointerEventData& e) override { upAt = e.position; }
};

class PointerEventsTest : public ui_test::UiTest {
 protected:
  PointerEventsTest() { Events().clear(); }
};

TEST_F(PointerEventsTest, TheTopmostWidgetTakesTheTouch) {
  Canvas& low = MakeCanvas("Low", {}, 0, 0);
  Canvas& high = MakeCanvas("High", {}, 0, 5);
  // Drawn in sibling order: B covers A where they overlap; on the higher canvas C covers both.
  Button& a = MakeButton(*low.rectTransform(), "A", {0, 0}, {200, 200});
  Button& b = MakeButton(*low.rectTransform(), "B", {100, 0}, {200, 200});
  Button& c = MakeButton(*high.rectTransform(), "C", {-150, 0}, {100, 100});
  int clicksA = 0, clicksB = 0, clicksC = 0;
  a.onClick.Add([&] { ++clicksA; });
  b.onClick.Add([&] { ++clicksB; });
  c.onClick.Add([&] { ++clicksC; });
  const Vector2 centre{640, 360};

  EXPECT_EQ(ui().Raycast(centre + Vector2{50, 0}), &b.object());
  Tap(centre + Vector2{50, 0});
  Tap(centre + Vector2{-50, 0});   // only A is there
  Tap(centre + Vector2{-120, 0});  // C, on the higher canvas, over A
  EXPECT_EQ((std::vector<int>{clicksA, clicksB, clicksC}), (std::vector<int>{1, 1, 1}));

  // Reordering siblings reorders the hits.
  a.transform().SetAsLastSibling();
  Tap(centre + Vector2{50, 0});
  EXPECT_EQ(clicksA, 2);

  // A button that is not interactable still takes the touch: the one below gets nothing.
  a.interactable = false;
  Tap(centre + Vector2{50, 0});
  EXPECT_EQ(clicksA, 2);
  EXPECT_EQ(clicksB, 1);

  // A graphic that lets touches through, and a group that stops blocking, uncover what is below.
  a.GetComponent<UiImage>()->raycastTarget = false;
  Tap(centre + Vector2{50, 0});
  EXPECT_EQ(clicksB, 2);
  b.object().AddComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_EQ(ui().Raycast(centre + Vector2{50, 0}), nullptr);
  // Inactive objects take nothing.
  c.object().SetActive(false);
  EXPECT_EQ(ui().Raycast(centre + Vector2{-120, 0}), nullptr);
}

TEST_F(PointerEventsTest, EventsReachTheHandlerUpTheChainInOrder) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect(*canvas.rectTransform(), "Panel", {0, 0}, {400, 400});
  panel.object().AddComponent<Recorder>();
  RectTransform& icon = MakeRect(panel, "Icon", {0, 0}, {50, 50});
  icon.object().AddComponent<UiImage>();  // draws, handles nothing: events go up to the panel

  touches().Down(0, {640, 360});
  RunFrames(1);
  touches().Up(0);
  RunFrames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:up", "Panel:click", "Panel:exit"}));

  // A touch that lifts somewhere else: up goes to the pressed object, no click.
  Events().clear();
  touches().Down(0, {640, 360});
  RunFrames(1);
  touches().Move(0, {100, 100});  // off the panel; the drag threshold is passed
  RunFrames(1);
  touches().Up(0);
  RunFrames(1);
  EXPECT_EQ(Events(), (std::vector<std::string>{"Panel:enter", "Panel:down", "Panel:exit", "Panel:begin-drag",
                                                "Panel:drag", "Panel:up", "Panel:end-drag"}));
}

TEST_F(PointerEventsTest, ADragTakesThePressFromAWidgetThatDoesNotDrag) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& view = MakeRect(*canvas.rectTransform(), "View", {0, 0}, {400, 100});
  view.object().AddComponent<UiImage>();
  auto* scroll = view.object().AddComponent<ScrollRect>();
  RectTransform& content = MakeRect(view, "Content", {0, 0}, {1200, 100});
  content.SetPivot({0, 0.5f});
  content.SetAnchorMin({0, 0.5f});
  content.SetAnchorMax({0, 0.5f});
  scroll->content = &content;
  scroll->vertical = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  scroll->inertia = false;
  RectTransform& cell = MakeRect(content, "Cell", {200, 0}, {100, 100});
  cell.SetAnchorMin({0, 0.5f});
  cell.SetAnchorMax({0, 0.5f});
  cell.object().AddComponent<UiImage>();
  auto* press = cell.object().AddComponent<PressOnly>();
  auto* button = cell.object().AddComponent<Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  ui().UpdateLayout();
  Vector2 cellCentre = cell.GetWorldCorners()[0].xy() + Vector2{50, 50};
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);

  // A short touch is a press and a click.
  touches().Down(0, cellCentre);
  RunFrames(1);
  touches().Move(0, cellCentre + Vector2{4, 0});
  RunFrames(1);
  touches().Up(0);
  RunFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(press->upAt.x - press->downAt.x, 4);

  // A long one scrolls the content; the cell lets go when the drag starts and is not clicked.
  touches().Down(0, cellCentre);
  RunFrames(1);
  touches().Move(0, cellCentre + Vector2{-400, 0});
  RunFrames(1);
  EXPECT_TRUE(scroll->dragging());
  EXPECT_FLOAT_EQ(press->upAt.x, cellCentre.x - 400);
  touches().Up(0);
  RunFrames(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.5f, 1e-4f);  // 400 of 800 units of range

  // Clamped at the ends, and set directly.
  touches().Down(0, {640, 360});
  RunFrames(1);
  touches().Move(0, {1640, 360});
  RunFrames(1);
  touches().Up(0);
  RunFrames(1);
  EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
  scroll->SetHorizontalNormalizedPosition(1);
  EXPECT_NEAR(content.GetWorldCorners()[2].x, view.GetWorldCorners()[2].x, 1e-3f);
}

TEST_F(PointerEventsTest, ScriptedTouchesReachAButton) {
  ui().SetInputSource(nullptr);  // the engine's input, fed by a script as in a headless run
  std::string error;
  auto script = InputScript::Parse(
      "# pixels from the top left\n"
      "2 tap 640 360\n"
      "4 touch-down 1 100 620\n"
      "5 touch-move 1 104 622\n"
      "6 touch-up 1 104 622\n",
      error);
  ASSERT_TRUE(script) << error;
  InputSystem::Of(world()).SetScript(&*script);
  Canvas& canvas = MakeCanvas("Canvas");
  Button& middle = MakeButton(*canvas.rectTransform(), "Middle", {0, 0}, {100, 100});
  Button& corner = MakeButton(*canvas.rectTransform(), "Corner", {-540, -260}, {100, 100});  // (100, 100) from the lower left
  std::vector<std::string> clicks;
  middle.onClick.Add([&] { clicks.push_back("middle@" + std::to_string(world().time().frameCount)); });
  corner.onClick.Add([&] { clicks.push_back("corner@" + std::to_string(world().time().frameCount)); });
  RunFrames(4);
  EXPECT_TRUE(corner.isPressed());
  RunFrames(3);
  EXPECT_EQ(clicks, (std::vector<std::string>{"middle@3", "corner@6"}));
  InputSystem::Of(world()).SetScript(nullptr);
}

}  // namespace
