/*
 * Checks the legacy widgets against the shared UiSystem: their scale, stacking order, touch hits,
 * tap events and fading. The fixture puts a Root in the world, and each test hangs sprites with
 * colliders below it. Results are then read back through layout, raycasts, simulated taps or the
 * collected draw list.
 */
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/ui/legacy/Root.h"
#include "engine/ui/legacy/TapTrigger.h"
#include "engine/ui/legacy/Widget.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

class OlderToolkitTest : public ui_test::UiTest {
 protected:
  OlderToolkitTest() {
    SceneObject& root = world().CreateObject("UI Root");
    root_ = root.AddComponent<legacy::Root>();
    // On the 720-pixel screen this makes the scale 720 / 800 = 0.9, which the expected pixel
    // positions below rely on.
    root_->manualHeight = 800;
  }

  legacy::Sprite& MakeSprite(Transform& parent, const std::string& name, Vector2 position, int depth) {
    SceneObject& o = world().CreateObject(name, &parent);
    o.transform().SetLocalPosition({position, 0});
    auto* sprite = o.AddComponent<legacy::Sprite>();
    sprite->depth = depth;
    sprite->width = 200;
    sprite->height = 100;
    // Touches find a sprite through its collider, so the tests switch this component off to let
    // them pass.
    o.AddComponent<legacy::Collider>();
    return *sprite;
  }

  legacy::Root* root_;
};

TEST_F(OlderToolkitTest, DepthOrdersDrawingAndTouchesAndTheRootScalesToItsHeight) {
  Transform& root = root_->transform();
  SceneObject& panelObject = world().CreateObject("Panel", &root);
  panelObject.AddComponent<legacy::Panel>()->depth = 1;
  legacy::Sprite& top = MakeSprite(panelObject.transform(), "Top", {0, 0}, 0);  // in the higher panel
  legacy::Sprite& high = MakeSprite(root, "High", {50, 0}, 5);
  legacy::Sprite& low = MakeSprite(root, "Low", {-50, 0}, 2);
  legacy::Sprite& behind = MakeSprite(root, "Behind", {300, 0}, -1);
  ui().UpdateLayout();

  // 720 pixels show 800 units: a unit is 0.9 pixels, from the middle of the screen.
  auto corners = low.worldCorners();
  // Low is centred at -50 and 200 wide, so its left edge is at -150 units: 640 - 135 = 505 pixels.
  EXPECT_NEAR(corners[0].x, 640 - 150 * 0.9f, 1e-3f);
  EXPECT_NEAR(corners[2].y, 360 + 50 * 0.9f, 1e-3f);

  std::vector<std::string> order;
  for (const legacy::Widget* w : root_->WidgetsInOrder()) order.push_back(w->name());
  // Panel depth counts before widget depth: Top comes last with depth 0, although High has 5,
  // because its panel has depth 1.
  EXPECT_EQ(order, (std::vector<std::string>{"Behind", "Low", "High", "Top"}));
  EXPECT_EQ(ui().Raycast({640, 360}), &top.object());
  // 120 pixels are about 133 units, past Top's right edge at 100 but inside High, which reaches
  // 150.
  EXPECT_EQ(ui().Raycast({640 + 120, 360}), &high.object());

  // A collider switched off lets touches through; one whose object is inactive too.
  top.GetComponent<legacy::Collider>()->SetEnabled(false);
  EXPECT_EQ(ui().Raycast({640, 360}), &high.object());
  high.object().SetActive(false);
  EXPECT_EQ(ui().Raycast({640, 360}), &low.object());
  (void)behind;
}

TEST_F(OlderToolkitTest, ATapTriggerReportsPressAndClick) {
  legacy::Sprite& button = MakeSprite(root_->transform(), "Collect", {0, 0}, 0);
  auto* trigger = button.object().AddComponent<legacy::TapTrigger>();
  std::vector<std::string> events;
  trigger->onPress.Add([&](bool down) { events.push_back(down ? "press" : "release"); });
  auto id = trigger->onClick.AddListener([&] { events.push_back("click"); });
  Tap({640, 360});
  EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "click"}));

  events.clear();
  trigger->onClick.RemoveListener(id);
  // The onPress handler is still attached, so the empty list shows that the collider alone stops
  // the press.
  button.GetComponent<legacy::Collider>()->SetEnabled(false);  // the button's collider made inactive
  Tap({640, 360});
  EXPECT_TRUE(events.empty());
}

TEST_F(OlderToolkitTest, PanelsFadeTheirWidgets) {
  SceneObject& panelObject = world().CreateObject("Panel", &root_->transform());
  auto* panel = panelObject.AddComponent<legacy::Panel>();
  panel->alpha = 0.5f;
  legacy::Sprite& sprite = MakeSprite(panelObject.transform(), "Sprite", {0, 0}, 0);
  sprite.color.a = 0.5f;
  sprite.spriteName = "db_green";
  UiDrawList list = ui().CollectDraw();
  const UiDrawItem* item = list.Find(sprite.object());
  ASSERT_NE(item, nullptr);
  // Panel alpha multiplies the sprite's own: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(item->color.a, 0.25f);
  EXPECT_EQ(item->sprite, "db_green");
}

}  // namespace
