#include "engine/ui/Gui.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

/// A developer screen: whatever the test puts in `draw` runs in each GUI pass.
class DevScreen : public Component {
 public:
  std::function<void()> draw;
  void OnGui() override {
    if (draw) draw();
  }
};

class GuiTest : public ui_test::UiTest {
 protected:
  GuiTest() { screen_ = world().CreateObject("Dev").AddComponent<DevScreen>(); }
  /// A GUI point (from the top left) as a screen point.
  static Vector2 At(float x, float y) { return FromTopLeft(x, y); }
  const std::vector<UiDrawItem>& Drawn() { return ui().gui().drawList().items(); }

  DevScreen* screen_;
};

TEST_F(GuiTest, AButtonReportsAClickWhenATouchLandsAndLiftsOnIt) {
  std::vector<long long> clickFrames;
  screen_->draw = [&] {
    if (Gui::Button({10, 10, 100, 75}, "Start Race")) clickFrames.push_back(world().time().frameCount);
  };
  touches().Down(0, At(50, 40));
  RunFrames(3);
  EXPECT_TRUE(clickFrames.empty());
  touches().Up(0);
  RunFrames(2);
  ASSERT_EQ(clickFrames.size(), 1u);
  EXPECT_EQ(clickFrames[0], 4);  // the frame it lifted in

  // Landing outside and lifting inside, or sliding off before lifting, is no click.
  touches().Down(0, At(300, 300));
  RunFrames(1);
  touches().Move(0, At(50, 40));
  RunFrames(1);
  touches().Up(0);
  RunFrames(1);
  touches().Down(0, At(50, 40));
  RunFrames(1);
  touches().Move(0, At(300, 40));
  RunFrames(1);
  touches().Up(0);
  RunFrames(1);
  EXPECT_EQ(clickFrames.size(), 1u);

  // The button is drawn where it was asked for, its caption inside.
  const UiDrawItem& box = Drawn().front();
  EXPECT_EQ(box.kind, UiDrawItem::Kind::Box);
  EXPECT_FLOAT_EQ(box.Bounds().x, 10);
  EXPECT_FLOAT_EQ(box.Bounds().yMax(), 720 - 10);
  EXPECT_EQ(Drawn()[1].text, "Start Race");
}

TEST_F(GuiTest, ARepeatButtonReportsEveryFrameWhileHeld) {
  int held = 0;
  screen_->draw = [&] {
    if (Gui::RepeatButton({0, 0, 100, 100}, "scrap1")) ++held;
  };
  touches().Down(0, At(50, 50));
  RunFrames(4);
  touches().Up(0);
  RunFrames(3);
  EXPECT_EQ(held, 5);  // four frames held and the one it lifted in
}

TEST_F(GuiTest, TheSharedStyleAndColourApplyToWhatIsDrawnAfter) {
  screen_->draw = [&] {
    Gui::Box({320, 0, 640, 54});
    GuiStyle& button = Gui::skin().button;
    button.fixedWidth = 208;
    button.fixedHeight = 43;
    button.fontSize = 32;
    Gui::BeginArea({320, 0, 640, 54});
    Gui::BeginHorizontal({640, 0});
    Gui::LayoutButton("FPS");
    Gui::LayoutButton("CONSOLE");
    Gui::EndHorizontal();
    Gui::EndArea();
    Gui::SetColor({0, 1, 0, 1});
    Gui::Label({10, 40, 75, 50}, "60.0 FPS");
    Gui::SetColor(Color::White());
  };
  RunFrames(1);
  std::vector<Rect> boxes;
  std::vector<std::string> texts;
  for (const auto& item : Drawn()) {
    if (item.kind == UiDrawItem::Kind::Box) boxes.push_back(item.Bounds());
    if (item.kind == UiDrawItem::Kind::Text) texts.push_back(item.text);
  }
  ASSERT_EQ(boxes.size(), 3u);
  // Screen points (y up) of the buttons: side by side from the area's corner, 4 pixels apart.
  EXPECT_FLOAT_EQ(boxes[1].x, 320);
  EXPECT_FLOAT_EQ(boxes[1].width, 208);
  EXPECT_FLOAT_EQ(boxes[1].height, 43);
  EXPECT_FLOAT_EQ(boxes[2].x, 320 + 208 + 4);
  EXPECT_EQ(texts, (std::vector<std::string>{"FPS", "CONSOLE", "60.0 FPS"}));
  EXPECT_EQ(Drawn().back().color, (Color{0, 1, 0, 1}));
  EXPECT_EQ(Drawn().back().fontSize, 14);  // labels keep their own style
}

TEST_F(GuiTest, TextFieldsTakeTypingOnceTouched) {
  std::string text = "4";
  screen_->draw = [&] { text = Gui::TextField({10, 10, 100, 20}, text); };
  touches().Type("1");
  RunFrames(1);
  EXPECT_EQ(text, "4");  // not focused yet
  touches().Down(0, At(20, 20));
  RunFrames(1);
  touches().Up(0);
  touches().Type("2\n3");
  RunFrames(1);
  touches().Backspace();
  RunFrames(1);
  EXPECT_EQ(text, "42");
}

TEST_F(GuiTest, AWindowWithADragAreaFollowsTheFinger) {
  Rect rect{10, 40, 144, 72};
  screen_->draw = [&] {
    rect = Gui::Window(0, rect, [](int) { Gui::DragWindow({0, 0, 1280, 720}); });
  };
  RunFrames(1);
  touches().Down(0, At(20, 50));
  RunFrames(1);
  touches().Move(0, At(120, 250));
  RunFrames(1);
  EXPECT_FLOAT_EQ(rect.x, 110);
  EXPECT_FLOAT_EQ(rect.y, 240);
  touches().Up(0);
  RunFrames(1);
  touches().Down(0, At(1000, 700));  // outside the window, but inside its drag area from the window's corner
  RunFrames(1);
  touches().Move(0, At(990, 700));
  RunFrames(1);
  EXPECT_FLOAT_EQ(rect.x, 100);
}

}  // namespace
