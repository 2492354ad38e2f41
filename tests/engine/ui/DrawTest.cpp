/*
 * Checks what widgets draw, at two levels: the draw list that the UI collects, and the records
 * that a null backend keeps when frames are rendered. Tests that call CollectDraw see items with
 * their source, colour, corners and font size without running a frame, while those that search the
 * backend run a frame first. The text tests also compare measured sizes with the box and follow
 * the sizes a font prepares in advance. Screen points for touches count y upwards, but recorded
 * rectangles count it downwards from the top left, so expected positions flip the sign of y.
 */
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "tests/engine/ui/UiTest.h"

using namespace engine;

namespace {

class DrawTest : public ui_test::UiTest {
 protected:
  // The base class is constructed before the members, so world() can already be used here.
  DrawTest() : render_(RenderSystem::Of(world())) {}
  // The cast is unchecked: it holds only as long as the UI fixture runs the render system on a
  // NullBackend.
  const NullBackend& backend() { return static_cast<const NullBackend&>(render_.backend()); }

  // Names the drawing objects in draw order, which is what the order checks compare; an item
  // without a source shows as "?".
  std::vector<std::string> Sources(const UiDrawList& list) {
    std::vector<std::string> names;
    for (const auto& item : list.items()) names.push_back(item.source ? item.source->name() : "?");
    return names;
  }

  RenderSystem& render_;
};

// A parent draws before its children, and a child's whole subtree before the next sibling, so
// Inner comes before B. The inactive object adds no item.
TEST_F(DrawTest, WidgetsDrawInHierarchyOrderWithGroupAlphaMultipliedDown) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& panel = MakeRect(*canvas.rectTransform(), "Panel", {0, 0}, {400, 300});
  panel.object().AddComponent<UiImage>()->color = {1, 0, 0, 1};
  panel.object().AddComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform& a = MakeRect(panel, "A", {0, 0}, {100, 100});
  a.object().AddComponent<UiImage>()->color = {0, 0, 1, 0.8f};
  RectTransform& inner = MakeRect(a, "Inner", {0, 0}, {50, 50});
  inner.object().AddComponent<UiImage>();
  inner.object().AddComponent<CanvasGroup>()->alpha = 0.5f;
  RectTransform& label = MakeRect(panel, "B", {0, -100}, {200, 40});
  auto* text = label.object().AddComponent<UiText>();
  text->text = "Hi";
  RectTransform& hidden = MakeRect(panel, "Hidden", {0, 0}, {10, 10});
  hidden.object().AddComponent<UiImage>();
  hidden.object().SetActive(false);

  UiDrawList list = ui().CollectDraw();
  EXPECT_EQ(Sources(list), (std::vector<std::string>{"Panel", "A", "Inner", "B"}));
  // Group alphas multiply down the tree, but an image's own alpha stays its own. A has 0.8 * 0.5 =
  // 0.4, while Inner has 1 * 0.5 * 0.5 = 0.25, without A's 0.8.
  EXPECT_FLOAT_EQ(list.items()[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(list.items()[1].color.a, 0.4f);
  EXPECT_FLOAT_EQ(list.items()[2].color.a, 0.25f);
  EXPECT_FLOAT_EQ(list.items()[3].color.a, 0.5f);

  // Sibling order alone decides: B now draws ahead of A and A's subtree, but still after its
  // parent.
  label.SetAsFirstSibling();
  EXPECT_EQ(Sources(ui().CollectDraw()), (std::vector<std::string>{"Panel", "B", "A", "Inner"}));

  // The render pass draws the same through the backend, in target pixels from the top left.
  RunFrames(1);
  const DrawRecord* drawn = backend().FindText("Hi");
  ASSERT_NE(drawn, nullptr);
  EXPECT_FLOAT_EQ(drawn->rect.x, 640 - 100);
  // The label's centre is 100 below the middle, so 360 + 100 with y counted down, less half its
  // height of 40, gives a top edge at 440.
  EXPECT_FLOAT_EQ(drawn->rect.y, 360 + 100 - 20);
  EXPECT_FLOAT_EQ(drawn->color.a, 0.5f);
}

TEST_F(DrawTest, AMissingSpriteDrawsALabelledPlaceholder) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rect = MakeRect(*canvas.rectTransform(), "Icon", {0, 0}, {100, 100});
  rect.object().AddComponent<UiImage>()->sprite = "no_such_sprite";
  // Two frames, so that the count below shows the missing sprite is logged once and not once per
  // frame.
  RunFrames(2);
  EXPECT_NE(backend().FindText("no_such_sprite"), nullptr);
  EXPECT_EQ(log().Count("no_such_sprite"), 1u);
}

TEST_F(DrawTest, ACameraCanvasCoversItsCameraAndTakesTouchesThroughIt) {
  SceneObject& eye = world().CreateObject("Camera");
  eye.transform().SetPosition({50, 20, -10});
  auto* camera = eye.AddComponent<Camera>();
  camera->SetOrthographicSize(3.6f);  // 720 pixels for 7.2 units: 100 pixels a unit
  Canvas& canvas = MakeCanvas("Canvas");
  canvas.renderMode = Canvas::RenderMode::ScreenSpaceCamera;
  canvas.worldCamera = camera;
  canvas.planeDistance = 5;
  Button& button = MakeButton(*canvas.rectTransform(), "Button", {200, 100}, {100, 100});
  int clicks = 0;
  button.onClick.Add([&] { ++clicks; });
  // Places the canvas in front of the camera now, since no frame has run yet and the positions are
  // read next.
  ui().UpdateLayout();

  // Canvas units stay screen pixels; the world sees the canvas in front of the camera.
  RectTransform& root = *canvas.rectTransform();
  EXPECT_NEAR(root.position().x, 50, 1e-4f);
  // The camera stands at z -10 and the plane lies 5 in front of it: -10 + 5 = -5.
  EXPECT_NEAR(root.position().z, -5, 1e-4f);
  EXPECT_NEAR(root.lossyScale().x, 0.01f, 1e-6f);
  // 200 canvas units at a scale of 0.01 are 2 world units, added to the camera's x of 50.
  EXPECT_NEAR(button.transform().position().x, 52, 1e-4f);
  Tap({640 + 200, 360 + 100});
  EXPECT_EQ(clicks, 1);

  // The camera draws it after clearing its view.
  RunFrames(1);
  const auto& records = backend().records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.front().kind, DrawRecord::Kind::Clear);
  bool drawnAtButton = false;
  // The button's centre is at 840, 460 with y up, which is 840, 260 from the top. Less half its
  // size of 100, the top left corner is at 790, 210.
  for (const auto& r : records)
    drawnAtButton = drawnAtButton || (r.kind == DrawRecord::Kind::Triangles && std::abs(r.rect.x - 790) < 0.01f &&
                                      std::abs(r.rect.y - 210) < 0.01f);
  EXPECT_TRUE(drawnAtButton);
}

TEST_F(DrawTest, TextsKnowTheSizeTheyNeed) {
  Canvas& canvas = MakeCanvas("Canvas");
  // The box is only 10 high, less than one line, so the heights below show that preferredHeight()
  // is not limited by it.
  RectTransform& rect = MakeRect(*canvas.rectTransform(), "Console", {0, 0}, {120, 10});
  auto* text = rect.object().AddComponent<UiText>();
  text->fontSize = 20;
  text->text = "Log: one";
  float oneLineWidth = text->preferredWidth();
  float oneLine = text->preferredHeight();
  EXPECT_GT(oneLineWidth, 40);
  EXPECT_GE(oneLine, 20);
  text->text = "Log: one\nError: two";
  // Only roughly double: the tolerance is 30 % of a line, because the height need not grow by
  // exactly one line's height.
  EXPECT_NEAR(text->preferredHeight(), 2 * oneLine, oneLine * 0.3f);
  // Wrapped at the rectangle's width, a long line takes more lines; unwrapped it runs on.
  text->text = "a long line of log text that cannot fit in one hundred and twenty units";
  EXPECT_GT(text->preferredHeight(), 3 * oneLine);
  // The preferred width is that of the unwrapped line, so it exceeds the box even while wrapping
  // is on.
  EXPECT_GT(text->preferredWidth(), 120);
  text->wrap = false;
  EXPECT_FLOAT_EQ(text->preferredHeight(), oneLine);
}

// A text's width is measured again whenever what it is measured for changes, one thing at a time.
TEST_F(DrawTest, ATextsWidthFollowsItsWordsFontSizeAndStyle) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rect = MakeRect(*canvas.rectTransform(), "Label", {0, 0}, {50, 10});
  auto* text = rect.object().AddComponent<UiText>();
  text->text = "Wide words";
  text->fontSize = 20;
  // The changes pile up: each is applied on top of the earlier ones, and the width is checked
  // after each, so a change that failed to cause a new measurement shows under its own name.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"the words", [&] { text->text = "Wider words still"; }},
      {"the size", [&] { text->fontSize = 31; }},
      {"the style", [&] { text->fontStyle = FontStyle::Bold; }},
      {"the font", [&] { text->font = "DejaVuSansMono"; }},
      {"the line spacing, which leaves the width", [&] { text->lineSpacing = 2; }},
  };
  // Measured once before the loop, so that there is an earlier width that could wrongly be kept.
  float before = text->preferredWidth();
  for (const auto& [what, change] : changes) {
    change();
    // The expected width is measured directly from the text's present fields, apart from the
    // widget. The line spacing is not passed on, as it leaves the width alone.
    const float want = PreferredTextSize(text->text, text->font, text->fontSize, text->fontStyle, 0, 1).x;
    EXPECT_EQ(text->preferredWidth(), want) << what;
    // The word "leaves" in the description marks the case that keeps its width. The others must
    // really alter it, or the comparison above would pass even with an old width.
    if (std::string(what).find("leaves") == std::string::npos) {
      EXPECT_NE(want, before) << what;
    }
    before = want;
  }
}

TEST_F(DrawTest, AnOutlinedTextLaysItsRimUnderTheLettersAndFadesItWithThem) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rect = MakeRect(*canvas.rectTransform(), "Place", {0, 0}, {120, 40});
  rect.object().AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto* text = rect.object().AddComponent<UiText>();
  text->text = "1st";
  text->fontSize = 30;
  EXPECT_EQ(ui().CollectDraw().items().size(), 1u) << "no rim unless asked for";

  text->outlineColor = {0.1f, 0.1f, 0.2f, 1};
  text->outlineWidth = 3;
  text->shadeColor = {1, 0.5f, 0, 1};
  UiDrawList list = ui().CollectDraw();
  // Eight shifted copies for the rim and then the letters, which come last so that they cover the
  // copies.
  ASSERT_EQ(list.items().size(), 9u);
  // Refers into list, which therefore has to stay alive and unchanged for the rest of the test.
  const UiDrawItem& letters = list.items().back();
  EXPECT_EQ(list.Find(rect.object()), &letters) << "what the object drew is its text";
  EXPECT_FLOAT_EQ(letters.color.a, 0.5f);
  EXPECT_FLOAT_EQ(letters.shade.g, 0.5f) << "the letters are shaded";
  // The outline width is given at the nominal size of 30, so it scales with the size really drawn:
  // 3 at 30, 6 at 60.
  const float px = 3.0f * static_cast<float>(letters.fontSize) / 30.0f;
  float reach = 0;
  // Stops one short of the end, because the last item is the letters themselves.
  for (size_t i = 0; i + 1 < list.items().size(); ++i) {
    const UiDrawItem& rim = list.items()[i];
    EXPECT_EQ(rim.text, "1st");
    EXPECT_FLOAT_EQ(rim.color.b, 0.2f);
    EXPECT_FLOAT_EQ(rim.color.a, 0.5f);
    EXPECT_EQ(rim.shade.a, 0) << "the rim stays flat";
    Vector2 shift = rim.corners[0] - letters.corners[0];
    // Each copy is moved by the same distance, whatever its direction, so the rim is equally thick
    // all round.
    EXPECT_NEAR(shift.Length(), px, 1e-3f);
    reach = std::max(reach, shift.x);
  }
  // The largest shift to the right equals the full width, so one of the copies lies straight to
  // the right of the letters.
  EXPECT_NEAR(reach, px, 1e-3f);
}

// A label growing or shrinking frame by frame (an animated scale) has its lines drawn ahead at
// the size its pace says the next frame draws it at, and a guess not taken is dropped.
TEST_F(DrawTest, AShrinkingLabelHasItsNextSizeDrawnAhead) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rect = MakeRect(*canvas.rectTransform(), "Go", {0, 0}, {600, 200});
  auto* text = rect.object().AddComponent<UiText>();
  text->text = "GO!";
  text->fontSize = 100;
  text->fontStyle = FontStyle::Bold;
  auto ahead = [&](int size) { return Font::Get("", size, FontStyle::Bold).renderingAhead("GO!"); };
  // One call stands for one frame: it sets the scale, collects the draw list and renders its
  // texts, as the font has to be asked for a line before a guess can count as taken.
  auto drawAt = [&](float scale) {
    rect.SetLocalScale({scale, scale, 1});
    const UiDrawList list = ui().CollectDraw();
    for (const auto& item : list.items())
      if (item.kind == UiDrawItem::Kind::Text) Font::Get(item.font, item.fontSize, item.fontStyle).Render(item.text);
  };
  drawAt(1.8f);  // 180: no pace yet
  EXPECT_FALSE(ahead(150));
  // One step gives a pace but no change of pace, so the next size is taken as 150 - 30 = 120, with
  // a neighbour on each side in case the guess is off by one.
  drawAt(1.5f);  // 150: 30 a frame
  for (int size : {119, 120, 121}) EXPECT_TRUE(ahead(size)) << size;
  drawAt(1.3f);  // 130: 20 a frame, slowing by 10, so 120 next
  for (int size : {119, 120, 121}) EXPECT_TRUE(ahead(size)) << size;
  // The pace went from 20 to 10 a frame, so the next step is 0 and the guess stays at 120. That
  // size has just been rendered, so only its neighbours are still ahead.
  drawAt(1.2f);  // 120, taken from the line drawn ahead; the pace says 120 again
  for (int size : {119, 121}) EXPECT_TRUE(ahead(size)) << size;
  EXPECT_FALSE(ahead(120));
  drawAt(1.2f);  // held: the guesses are dropped
  // The range takes in the sizes guessed earlier, 119 to 121, as well as those drawn from 150
  // down.
  for (int size = 100; size <= 150; ++size) EXPECT_FALSE(ahead(size)) << size;
}

TEST_F(DrawTest, ATextTooLongForItsBoxShrinksToFitUnlessBestFitIsOff) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rect = MakeRect(*canvas.rectTransform(), "Caption", {0, 0}, {200, 40});
  auto* text = rect.object().AddComponent<UiText>();
  text->fontSize = 32;
  // The size of the first text item, or -1 if no text was drawn, which fails the comparisons
  // instead of passing unnoticed.
  auto drawnSize = [this] {
    const UiDrawList list = ui().CollectDraw();
    for (const auto& item : list.items())
      if (item.kind == UiDrawItem::Kind::Text) return item.fontSize;
    return -1;
  };
  // The flag shrinks serves twice: with best fit on it says whether the size drops below 32, and
  // with it off whether the text overflows at 32.
  struct Case {
    const char* text;
    bool wrap;
    bool shrinks;
  } cases[] = {
      {"OK", true, false},
      {"ЕЖЕДНЕВНЫЙ БОНУС", true, true},       // two lines at 32 are taller than the box
      {"АМОРТИЗАТОРЫ", true, true},           // one word wider than the box
      {"СМОТРЕТЬ ВИДЕО", false, true},        // one line, wider than the box
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    text->text = c.text;
    text->wrap = c.wrap;
    text->bestFit = true;
    EXPECT_EQ(text->fittedFontSize() < 32, c.shrinks);
    EXPECT_GE(text->fittedFontSize(), text->minFontSize);
    EXPECT_FALSE(text->overflows());
    // What is drawn must agree with what the text reports, so the fitting is not just a figure
    // that drawing ignores.
    EXPECT_EQ(drawnSize(), text->fittedFontSize());
    text->bestFit = false;
    EXPECT_EQ(text->fittedFontSize(), 32);
    EXPECT_EQ(text->overflows(), c.shrinks);
    EXPECT_EQ(drawnSize(), 32);
  }
  // Not even the smallest size holds it: drawn at the floor, and the overflow is told.
  text->bestFit = true;
  // Here best fit stops at minFontSize, so unlike the cases above it is on and the text still
  // overflows.
  text->text = "ДОСТОПРИМЕЧАТЕЛЬНОСТИ-ДОСТОПРИМЕЧАТЕЛЬНОСТИ";
  EXPECT_EQ(text->fittedFontSize(), text->minFontSize);
  EXPECT_TRUE(text->overflows());
}

TEST_F(DrawTest, ARawImageShowsPixelsWrittenByTheGame) {
  Canvas& canvas = MakeCanvas("Canvas");
  RectTransform& rect = MakeRect(*canvas.rectTransform(), "Picture", {0, 0}, {64, 64});
  auto* raw = rect.object().AddComponent<RawImage>();
  raw->texture = std::make_shared<Texture>(64, 64, "working");
  raw->texture->SetPixel(3, 4, Color{1, 0, 0, 1});
  // Read after SetPixel, so the rise checked below is due to Apply() alone.
  uint64_t before = raw->texture->version();
  raw->texture->Apply();
  EXPECT_GT(raw->texture->version(), before);
  EXPECT_EQ(raw->texture->GetPixel32(3, 4), (Color32{255, 0, 0, 255}));
  RunFrames(1);
  // The texture is found by the name it was constructed with, which shows that the game's own
  // texture reached the backend.
  const DrawRecord* drawn = backend().FindTexture("working");
  ASSERT_NE(drawn, nullptr);
  EXPECT_FLOAT_EQ(drawn->rect.x, 640 - 32);
  EXPECT_FLOAT_EQ(drawn->rect.width, 64);
}

}  // namespace
