#include "engine/ui/RectTransform.h"

#include <cmath>
#include <functional>

#include "engine/core/ContentFields.h"
#include "engine/core/SceneObject.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/GridLayoutGroup.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

class RectTransformTest : public ui_test::UiTest {};

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

TEST_F(RectTransformTest, CanvasScalerFactorFollowsMatchBetweenWidthAndHeight) {
  struct Case {
    Vector2 screen;
    float match;
    float scale;
  };
  // Reference 800 × 600: 1280 × 720 is 1.6 times as wide and 1.2 times as tall.
  const Case cases[] = {
      {{1280, 720}, 0, 1.6f},
      {{1280, 720}, 1, 1.2f},
      {{1280, 720}, 0.5f, std::sqrt(1.6f * 1.2f)},  // blended on a log scale
      {{1600, 300}, 0.5f, 1.0f},                    // twice as wide, half as tall
      {{400, 300}, 0, 0.5f},
  };
  for (const Case& c : cases) {
    CanvasScaler scaler;
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {800, 600};
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ScaleFor(c.screen), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
}

TEST_F(RectTransformTest, AnchorsAndPivotPlaceWidgetsOnTheScaledScreen) {
  Canvas& canvas = MakeCanvas("Canvas", {800, 600}, 1);  // match height: 720 / 600 = 1.2
  auto& root = *canvas.rectTransform();
  ExpectNear(root.size(), {1280 / 1.2f, 600});

  // Pinned to the upper-right corner with its own upper-right corner as pivot.
  RectTransform& corner = MakeRect(root, "Corner", {-10, -20}, {100, 50});
  corner.SetAnchorMin({1, 1});
  corner.SetAnchorMax({1, 1});
  corner.SetPivot({1, 1});
  // Stretched over the whole canvas, 20 units in from every edge.
  RectTransform& panel = MakeRect(root, "Panel", {0, 0}, {-40, -40});
  panel.SetAnchorMin({0, 0});
  panel.SetAnchorMax({1, 1});
  // Centred inside the panel, pivot at its lower-left corner.
  RectTransform& child = MakeRect(panel, "Child", {5, 5}, {10, 10});
  child.SetPivot({0, 0});
  ui().UpdateLayout();

  auto c = corner.GetWorldCorners();  // screen points on an overlay canvas
  ExpectNear(c[2].xy(), {1280 - 10 * 1.2f, 720 - 20 * 1.2f});
  ExpectNear(c[0].xy(), {1280 - 110 * 1.2f, 720 - 70 * 1.2f});
  ExpectNear(panel.size(), {1280 / 1.2f - 40, 560});
  ExpectNear(panel.GetWorldCorners()[0].xy(), {24, 24});
  ExpectNear(child.GetWorldCorners()[0].xy(), {640 + 5 * 1.2f, 360 + 5 * 1.2f});

  // A wider screen: the corner stays pinned, the panel stretches.
  RenderSystem::Of(world()).SetBackend(std::make_unique<NullBackend>(1920, 720));
  RunFrames(1);
  ExpectNear(corner.GetWorldCorners()[2].xy(), {1920 - 12, 720 - 24});
  ExpectNear(panel.size(), {1920 / 1.2f - 40, 560});
  ExpectNear(child.GetWorldCorners()[0].xy(), {960 + 6, 360 + 6});
}

TEST_F(RectTransformTest, LocalPositionAndAnchoredPositionFollowEachOther) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rect = MakeRect(*canvas.rectTransform(), "Box", {0, 0}, {100, 100});
  rect.SetAnchorMin({0, 0});
  rect.SetAnchorMax({0, 0});
  // Anchored to the lower-left corner of a 1280 × 720 canvas whose origin is its centre.
  ExpectNear(rect.localPosition().xy(), {-640, -360});
  rect.SetLocalPosition({-600, -300, 0});
  ExpectNear(rect.anchoredPosition(), {40, 60});
  rect.SetAnchoredPosition({10, 10});
  ExpectNear(rect.localPosition().xy(), {-630, -350});

  // Offsets move the edges and keep the other corner.
  rect.SetOffsetMax({210, 110});
  ExpectNear(rect.size(), {250, 150});
  ExpectNear(rect.offsetMin(), {-40, -40});
  rect.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 80);
  EXPECT_FLOAT_EQ(rect.size().x, 80);

  // Moved under another parent without keeping the world pose: the anchored position stays.
  RectTransform& other = MakeRect(*canvas.rectTransform(), "Other", {100, 0}, {200, 200});
  rect.SetAnchoredPosition({10, 10});
  rect.SetParent(&other, false);
  ExpectNear(rect.anchoredPosition(), {10, 10});
  ExpectNear(rect.localPosition().xy(), {-90, -90});
  // Keeping the world pose: the anchored position changes instead.
  Vector3 world = rect.position();
  rect.SetParent(canvas.rectTransform(), true);
  ExpectNear(rect.position().xy(), world.xy());
  ExpectNear(rect.localPosition().xy(), rect.anchoredPosition() + Vector2{-640, -360});
}

TEST_F(RectTransformTest, AWidgetPlacedPastItsSettersKeepsThatPlaceWhenATransformAboveMoves) {
  // A widget's position written as the physics writes its bodies back, or as content writes the
  // fields, and then its parent's parent moved (as a camera canvas follows its camera): the
  // anchored position takes the widget's place up, and the next pass leaves it there.
  struct Case {
    const char* name;
    std::function<void(RectTransform&)> place;
  } cases[] = {
      {"quietly", [](RectTransform& r) { r.SetWorldPoseQuietly(r.position().xy() + Vector2{50, 30}, 0); }},
      {"fields",
       [](RectTransform& r) {
         ReadContext ctx;
         Vector3 at = r.localPosition() + Vector3{50, 30, 0};
         ReadFields(Json::parse("{\"position\": [" + std::to_string(at.x) + ", " + std::to_string(at.y) + "]}"),
                    static_cast<Transform&>(r), ctx);
       }},
  };
  for (const Case& c : cases) {
    Canvas& canvas = MakeCanvas(std::string("Canvas") + c.name);
    RectTransform& panel = MakeRect(*canvas.rectTransform(), "Panel", {0, 0}, {200, 100});
    RectTransform& label = MakeRect(panel, "Label", {10, 20}, {50, 20});
    RectTransform& still = MakeRect(panel, "Still", {-10, -20}, {50, 20});
    ui().UpdateLayout();
    c.place(label);
    canvas.transform().SetPosition(canvas.transform().position() + Vector3{7, 3, 0});
    ExpectNear(label.anchoredPosition(), {60, 50});
    ui().UpdateLayout();
    ExpectNear(label.anchoredPosition(), {60, 50});
    ExpectNear(label.localPosition().xy(), {60, 50});
    ExpectNear(still.anchoredPosition(), {-10, -20});
    ExpectNear(still.localPosition().xy(), {-10, -20});
  }
}

TEST_F(RectTransformTest, GridPlacesActiveChildrenFromItsCorner) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& grid = MakeRect(*canvas.rectTransform(), "Grid", {0, 0}, {330, 400});
  auto* layout = grid.object().AddComponent<GridLayoutGroup>();
  layout->cellSize = {100, 50};
  layout->spacing = {10, 5};
  layout->padding = {5, 5, 10, 10};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&MakeRect(grid, "Cell" + std::to_string(i), {0, 0}, {1, 1}));
  cells[1]->object().SetActive(false);  // inactive children take no cell
  ui().UpdateLayout();

  // Three columns fit in 320 units; cells go row by row from the upper left.
  auto upperLeft = [&](RectTransform* r) { return r->GetWorldCorners()[1].xy(); };
  Vector2 gridUpperLeft = grid.GetWorldCorners()[1].xy();
  ExpectNear(upperLeft(cells[0]) - gridUpperLeft, {5, -10});
  ExpectNear(upperLeft(cells[2]) - gridUpperLeft, {115, -10});
  ExpectNear(upperLeft(cells[3]) - gridUpperLeft, {225, -10});
  ExpectNear(upperLeft(cells[4]) - gridUpperLeft, {5, -65});
  ExpectNear(cells[4]->size(), {100, 50});

  layout->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = 2;
  layout->startCorner = GridLayoutGroup::Corner::UpperRight;
  ui().UpdateLayout();
  // Two columns, filled from the right: 110 units of the block sit left-aligned at x 5.
  ExpectNear(upperLeft(cells[0]) - gridUpperLeft, {115, -10});
  ExpectNear(upperLeft(cells[2]) - gridUpperLeft, {5, -10});
  ExpectNear(upperLeft(cells[3]) - gridUpperLeft, {115, -65});
  ExpectNear(upperLeft(cells[4]) - gridUpperLeft, {5, -65});
}

// The widget pass walks down only to what was marked since the last pass; the setters lay out at
// once, so what it must still find are the changes made behind them.
TEST_F(RectTransformTest, ThePassLaysOutAgainWhatChangedBehindTheSetters) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect(*canvas.rectTransform(), "Panel", {0, 0}, {200, 100});
  RectTransform& label = MakeRect(panel, "Label", {0, 0}, {-20, -20});
  label.SetAnchorMin({0, 0});
  label.SetAnchorMax({1, 1});
  label.SetPivot({0, 0});
  RectTransform& list = MakeRect(panel, "List", {0, 0}, {200, 100});
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 3; ++i) cells.push_back(&MakeRect(list, "Cell" + std::to_string(i), {0, 0}, {1, 1}));
  ui().UpdateLayout();
  ui().UpdateLayout();  // nothing marked now: the second pass walks nowhere
  ExpectNear(label.localPosition().xy(), {-100, -50});

  // Field values written as content writes them, on a live widget and on its parent: the widget
  // moves, and so does everything that hangs on the parent's rectangle.
  ReadContext ctx;
  ReadFields(Json::parse(R"({"anchoredPosition": [15, 5]})"), label, ctx);
  ui().UpdateLayout();
  ExpectNear(label.localPosition().xy(), {-85, -45});
  ReadFields(Json::parse(R"({"sizeDelta": [400, 300]})"), panel, ctx);
  ui().UpdateLayout();
  ExpectNear(label.localPosition().xy(), {-185, -145});
  ExpectNear(label.size(), {380, 280});

  // A pose written past the transform's setters (as the physics writes its bodies back) is put
  // back where the rectangle says at the next pass.
  label.SetWorldPoseQuietly(label.position().xy() + Vector2{50, 50}, 0);
  ui().UpdateLayout();
  ExpectNear(label.localPosition().xy(), {-185, -145});

  // A layout group added to a tree laid out long ago arranges its children.
  auto* grid = list.object().AddComponent<GridLayoutGroup>();
  grid->cellSize = {50, 50};
  ui().UpdateLayout();
  auto upperLeft = [&](RectTransform* r) { return r->GetWorldCorners()[1].xy() - list.GetWorldCorners()[1].xy(); };
  ExpectNear(upperLeft(cells[1]), {50, 0});
  ExpectNear(upperLeft(cells[2]), {100, 0});
  // And it goes on arranging at every pass, whatever changed below it.
  cells[0]->object().SetActive(false);
  ui().UpdateLayout();
  ExpectNear(upperLeft(cells[1]), {0, 0});
  ExpectNear(upperLeft(cells[2]), {50, 0});
}

}  // namespace
