/*
 * Drives buttons, toggles and a slider with simulated touches and direct calls, then checks
 * listener order, tints and values. Four of the tests build their widgets in code and record
 * callbacks in local vectors. The scene test loads a fixture menu instead, and its messages land
 * in a list shared by the whole process, which the fixture's constructor empties before each test.
 * Each separate touch step is followed by a frame, because the widgets react to a touch when a
 * frame runs.
 */
#include "engine/ui/Button.h"

#include <any>
#include <string>
#include <vector>

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

// A function-local static, so a receiver that comes from loaded content can reach the list without
// a pointer from the test. It outlives each test.
std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

/// Answers the messages that the fixture scene's widgets send.
class MenuReceiver : public Component {
 public:
  template <class V>
  void Fields(V&) {}
  bool OnMessage(std::string_view message, const std::any& argument) override {
    std::string entry = std::string(message);
    // The pointer form of any_cast gives null on an empty argument or another type, so a message
    // without a string or bool is recorded by its bare name. The match is exact: a const char*
    // argument would not be shown.
    if (auto* text = std::any_cast<std::string>(&argument)) entry += "(" + *text + ")";
    if (auto* flag = std::any_cast<bool>(&argument)) entry += *flag ? "(true)" : "(false)";
    Calls().push_back(entry);
    // The entry is stored before this point, so "Unanswered" is recorded too, although it returns
    // false.
    return message != "Unanswered";
  }
};
ENGINE_REGISTER_COMPONENT(MenuReceiver);

class ButtonTest : public ui_test::UiTest {
 protected:
  // GoogleTest constructs the fixture anew for each test, so entries from an earlier test cannot
  // leak into the expectations.
  ButtonTest() { Calls().clear(); }
};

TEST_F(ButtonTest, ListenersRunInOrderAndGoWhenRemoved) {
  Canvas& canvas = MakeCanvas("Canvas");
  Button& button = MakeButton(*canvas.rectTransform(), "Button", {0, 0}, {100, 100});
  std::vector<int> order;
  button.onClick.AddListener([&] { order.push_back(1); });
  auto second = button.onClick.AddListener([&] { order.push_back(2); });
  button.onClick.AddListener([&] { order.push_back(3); });
  Tap({640, 360});
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

  order.clear();
  // The handle from AddListener takes out just that listener; 1 and 3 keep their order.
  button.onClick.RemoveListener(second);
  button.Click();
  EXPECT_EQ(order, (std::vector<int>{1, 3}));

  order.clear();
  button.onClick.RemoveAllListeners();
  button.onClick.AddListener([&] { order.push_back(4); });
  Tap({640, 360});
  EXPECT_EQ(order, (std::vector<int>{4}));

  // A programmatic click obeys the same rules as a tap.
  order.clear();
  // Each switch is restored before the next is tried, so each Click() is blocked by one cause
  // alone. Listener 4 is still attached and would show a click that got through.
  button.interactable = false;
  button.Click();
  button.interactable = true;
  button.SetEnabled(false);
  button.Click();
  button.SetEnabled(true);
  button.object().SetActive(false);
  button.Click();
  EXPECT_TRUE(order.empty());
}

TEST_F(ButtonTest, PressedStateAndTintFollowTheFinger) {
  Canvas& canvas = MakeCanvas("Canvas");
  Button& button = MakeButton(*canvas.rectTransform(), "Button", {0, 0}, {100, 100});
  UiImage& image = *button.GetComponent<UiImage>();
  RunFrames(1);
  EXPECT_EQ(image.drawnColor(), button.normalColor);

  touches().Down(0, {640, 360});
  RunFrames(1);
  EXPECT_TRUE(button.isPressed());
  EXPECT_EQ(image.drawnColor(), button.pressedColor);
  touches().Move(0, {900, 360});  // slid off: not pressed, though the finger is still down
  RunFrames(1);
  EXPECT_FALSE(button.isPressed());
  touches().Move(0, {650, 360});
  RunFrames(1);
  EXPECT_TRUE(button.isPressed());
  touches().Up(0);
  RunFrames(1);
  EXPECT_FALSE(button.isPressed());

  // Switched off, directly or by a group above: drawn disabled.
  button.interactable = false;
  RunFrames(1);
  EXPECT_EQ(image.drawnColor(), button.disabledColor);
  button.interactable = true;
  // The button's own flag is true again here, so the disabled look can come only from the group on
  // the canvas.
  canvas.object().AddComponent<CanvasGroup>()->interactable = false;
  RunFrames(1);
  EXPECT_FALSE(button.IsInteractable());
  EXPECT_EQ(image.drawnColor(), button.disabledColor);
}

TEST_F(ButtonTest, ContentWiresWidgetsToMessagesOfTheScene) {
  testing_support::ContentSwap content(testing_support::FixturesDir() / "ui");
  ASSERT_TRUE(world().LoadSceneNow("Menu"));
  RunFrames(1);
  SceneObject* play = world().Find("Play");
  ASSERT_NE(play, nullptr);
  auto* rect = dynamic_cast<RectTransform*>(&play->transform());
  ASSERT_NE(rect, nullptr);
  // 720 / 600: the canvas is scaled 1.2; the button sits 10 units in from the lower left.
  EXPECT_NEAR(rect->GetWorldCorners()[0].x, 12, 1e-3f);
  // The top edge is at 110 units, 10 of margin and 100 of height: 110 * 1.2 = 132.
  EXPECT_NEAR(rect->GetWorldCorners()[2].y, 132, 1e-3f);
  EXPECT_EQ(play->GetComponent<UiImage>()->color, Color::FromBytes(255, 128, 0));
  EXPECT_EQ(world().Find("Label")->GetComponent<UiText>()->text, "PLAY");

  // The label over the button takes the touch, and the click goes up to the button.
  Tap({50, 50});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"OnButtonPlayClick", "Say(hello)"}));

  Calls().clear();
  // 120 pixels above the middle is 100 canvas units at the scale of 1.2. The two taps flip the
  // toggle on and off again.
  Tap({640, 360 + 120});
  Tap({640, 360 + 120});
  EXPECT_EQ(Calls(), (std::vector<std::string>{"OnMusic(true)", "OnMusic(false)"}));
}

TEST_F(ButtonTest, TogglesOfAGroupAreExclusive) {
  Canvas& canvas = MakeCanvas("Canvas");
  auto* group = canvas.object().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    RectTransform& r = MakeRect(*canvas.rectTransform(), "T" + std::to_string(i), {-200.0f + 200 * i, 0}, {100, 100});
    r.object().AddComponent<UiImage>();
    RectTransform& mark = MakeRect(r, "Check", {0, 0}, {50, 50});
    auto* check = mark.object().AddComponent<UiImage>();
    auto* t = r.object().AddComponent<Toggle>();
    // Set before the listener is attached and without notifying, so the starting state leaves no
    // entry in the list of changes.
    t->SetIsOnWithoutNotify(i == 0);
    t->graphic = check;
    t->group = group;
    t->SetEnabled(false);  // joins the group again with its settings
    t->SetEnabled(true);
    // The index is captured by value because the loop variable is gone by the time a tap calls
    // this.
    t->onValueChanged.Add([&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  Tap({640 + 200, 360});
  // The old toggle reports off before the new one reports on; the middle one was off already and
  // reports nothing.
  EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
  EXPECT_FALSE(toggles[0]->isOn());
  EXPECT_EQ(toggles[0]->graphic->tint().a, 0);
  EXPECT_EQ(toggles[2]->graphic->tint().a, 1);
  // The last one on stays on unless the group allows none.
  changes.clear();
  // This tap must change nothing and report nothing: the single "2-" expected below comes from the
  // tap after allowSwitchOff is set.
  Tap({640 + 200, 360});
  EXPECT_TRUE(toggles[2]->isOn());
  group->allowSwitchOff = true;
  Tap({640 + 200, 360});
  EXPECT_EQ(changes, (std::vector<std::string>{"2-"}));
}

TEST_F(ButtonTest, SliderTakesItsValueFromTheFinger) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& track = MakeRect(*canvas.rectTransform(), "Slider", {0, 0}, {200, 20});
  track.object().AddComponent<UiImage>();
  RectTransform& fill = MakeRect(track, "Fill", {0, 0}, {0, 0});
  auto* slider = track.object().AddComponent<Slider>();
  slider->fillRect = &fill;
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  std::vector<float> values;
  slider->onValueChanged.Add([&](float v) { values.push_back(v); });

  // The track spans 540 to 740, so 592 is 0.26 of the way: 2.6 on the 0 to 10 range, rounded to 3.
  touches().Down(0, {640 - 100 + 52, 360});  // 26 % along the track
  RunFrames(1);
  touches().Move(0, {640 + 100 + 50, 360});  // past the end
  RunFrames(1);
  touches().Up(0);
  RunFrames(1);
  EXPECT_EQ(values, (std::vector<float>{3, 10}));
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 1);
  // Clamped to the minimum, and it notifies: this adds the third entry to values, after 3 and 10.
  slider->SetValue(-4);
  EXPECT_FLOAT_EQ(slider->value(), 0);
  EXPECT_FLOAT_EQ(fill.anchorMax().x, 0);
  slider->SetValueWithoutNotify(5);
  // Still three entries, so the silent change to 5 was not reported although the value moved.
  EXPECT_EQ(values.size(), 3u);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}

}  // namespace
