// The render pass on the null backend: what is drawn, in which order, where, and what becomes
// visible to which camera.
#include <gtest/gtest.h>

#include <utility>

#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SortingLayers.h"
#include "engine/ui/Gui.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using render_test::RenderTest;
using render_test::VisibilityProbe;

namespace {

/// A screen-space renderer that writes a line of text (the overlay canvases work this way).
class Label : public Renderer {
 public:
  std::string text = "label";
  Bounds bounds() const override { return {}; }
  bool screenSpace() const override { return true; }
  void Draw(RenderContext& context) override {
    TextDraw t;
    t.text = text;
    t.box = {10, 10, 200, 30};
    context.backend.DrawText(t);
  }
};

/// A line of the immediate-mode GUI each frame.
class GuiLine : public Component {
 public:
  void OnGui() override { Gui::Label({10, 50, 200, 30}, "gui"); }
};

}  // namespace

TEST_F(RenderTest, SortsByLayerThenOrderThenQueueThenDistanceThenCreation) {
  MakeCamera();
  struct Case {
    const char* name;
    const char* layer;
    int order;
    int queue;
    float z;
  };
  const Case cases[] = {
      {"A", "Particles", 0, 3000, 0}, {"B", "Parallax", 5, 3000, 0}, {"C", "Default", 1, 3000, 0},
      {"D", "Default", 0, 3000, 0},   {"E", "Default", 0, 1000, 0},  {"F", "Default", 0, 3000, 5},
      {"G", "Default", 0, 3000, 0},   {"H", "Nope", 2, 3000, 0},
  };
  std::map<float, std::string> byX;
  float x = -7;
  for (const auto& c : cases) {
    SpriteRenderer& r = MakeSprite("red", {x, 0, c.z}, c.name);
    r.SetSortingLayerName(c.layer);
    r.SetSortingOrder(c.order);
    r.material().SetRenderQueue(c.queue);
    byX[x] = c.name;
    x += 2;
  }
  RunFrames(1);
  std::string drawn;
  for (const auto& record : backend().records()) {
    if (record.kind != DrawRecord::Kind::Quad) continue;
    float worldX = (record.rect.x + record.rect.width / 2 - 640) / 72;
    drawn += byX.at(std::round(worldX));
  }
  EXPECT_EQ(drawn, "BEFDGCHA");
  EXPECT_EQ(log().Count("unknown sorting layer \"Nope\""), 1u);
}

TEST_F(RenderTest, PlacesSpritesThroughTheCameraAndClearsItsViewport) {
  Camera& camera = MakeCamera({1, 0, -10});
  camera.SetBackgroundColor({0, 0, 1, 1});
  camera.SetRect({0.5f, 0, 0.5f, 1});  // the right half of the screen
  MakeSprite("red", {1, 1, 0});        // at the view's centre, one unit up
  RunFrames(1);
  const auto& records = backend().records();
  ASSERT_GE(records.size(), 2u);
  EXPECT_EQ(records[0].kind, DrawRecord::Kind::Clear);
  EXPECT_EQ(records[0].color, (Color{0, 0, 1, 1}));
  EXPECT_EQ(records[0].rect, (Rect{640, 0, 640, 720}));
  const DrawRecord* sprite = backend().FindTexture("red");
  ASSERT_NE(sprite, nullptr);
  // Half the screen wide, 10 units tall: 72 pixels a unit; the sprite is 1 unit.
  EXPECT_NEAR(sprite->rect.x, 960 - 36, 0.01);
  EXPECT_NEAR(sprite->rect.y, 360 - 72 - 36, 0.01);
  EXPECT_NEAR(sprite->rect.width, 72, 0.01);
  EXPECT_EQ(sprite->clip, (Rect{640, 0, 640, 720}));
}

TEST_F(RenderTest, TurnsFlipsAndTintsSprites) {
  MakeCamera();
  SpriteRenderer& r = MakeSprite("halves", {0, 0, 0});
  r.transform().SetRotation(90);
  r.SetColor({1, 1, 1, 0.5f});
  r.SetFlipX(true);
  RunFrames(1);
  const DrawRecord* quad = backend().FindTexture("halves");
  ASSERT_NE(quad, nullptr);
  // Counter-clockwise in the world is anticlockwise on screen: -90 degrees in pixels.
  EXPECT_NEAR(quad->rotation, -90, 1e-3);
  EXPECT_FLOAT_EQ(quad->color.a, 0.5f);
}

TEST_F(RenderTest, MissingSpritesDrawALabelledPlaceholderAndLogOnce) {
  MakeCamera();
  MakeSprite("no_such_sprite", {0, 0, 0});
  RunFrames(3);
  EXPECT_NE(backend().FindTexture("placeholder"), nullptr);
  EXPECT_NE(backend().FindText("no_such_sprite"), nullptr);
  EXPECT_EQ(log().Count("missing sprite \"no_such_sprite\""), 1u);
}

TEST_F(RenderTest, FramesNotAskedForDrawNothingButStillTellWhatIsVisible) {
  UiSystem::Of(world());
  render().SetDrawing(RenderSystem::Drawing::WhenAsked);
  MakeCamera();
  SpriteRenderer& r = MakeSprite("red", {0, 0, 0});
  auto* probe = r.object().AddComponent<VisibilityProbe>();
  world().CreateObject("Label").AddComponent<Label>();
  world().CreateObject("Gui").AddComponent<GuiLine>();
  RunFrames(2);
  EXPECT_TRUE(backend().records().empty());
  EXPECT_EQ(backend().framesPresented(), 0);
  EXPECT_FALSE(render().drawing());
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(probe->visible, 1);
  r.transform().SetPosition({20, 0, 0});
  RunFrames(1);
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(probe->invisible, 1);

  // The frame asked for draws all of it: the sprite, the overlay and the GUI, and is presented.
  r.transform().SetPosition({0, 0, 0});
  render().AskForFrame();
  RunFrames(1);
  EXPECT_EQ(probe->visible, 2);
  EXPECT_EQ(backend().framesPresented(), 1);
  EXPECT_TRUE(backend().FindTexture("red"));
  EXPECT_TRUE(backend().FindText("label"));
  EXPECT_TRUE(backend().FindText("gui"));
  RunFrames(1);
  EXPECT_EQ(backend().framesPresented(), 1);

  // The frame in which the world is asked to quit is its last: it draws.
  world().Quit();
  RunFrames(1);
  EXPECT_EQ(backend().framesPresented(), 2);
}

TEST_F(RenderTest, ScreenSpaceRenderersDrawAfterEveryCamera) {
  MakeCamera();
  Camera& second = MakeCamera({0, 0, -10}, 5, "Canvas Camera");
  second.SetDepth(1);
  second.SetClearFlags(CameraClearFlags::Nothing);
  auto* label = world().CreateObject("Label").AddComponent<Label>();
  label->SetSortingLayerName("Parallax");
  MakeSprite("red", {0, 0, 0});
  RunFrames(1);
  const auto& records = backend().records();
  ASSERT_FALSE(records.empty());
  EXPECT_EQ(records.back().kind, DrawRecord::Kind::Text);
  EXPECT_EQ(records.back().text, "label");
  // Each camera draws the sprite, the overlay comes once.
  int quads = 0;
  for (const auto& r : records) quads += r.kind == DrawRecord::Kind::Quad;
  EXPECT_EQ(quads, 2);
  EXPECT_EQ(render().camerasDrawn(), 2);
}

TEST_F(RenderTest, VisibilityHooksFollowCamerasBoundsAndEnabling) {
  Camera& camera = MakeCamera();
  SpriteRenderer& r = MakeSprite("red", {0, 0, 0});
  auto* probe = r.object().AddComponent<VisibilityProbe>();
  RunFrames(2);
  EXPECT_TRUE(r.isVisible());
  EXPECT_EQ(probe->visible, 1);

  r.transform().SetPosition({20, 0, 0});  // past the right edge (8.9 units)
  RunFrames(1);
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(probe->invisible, 1);

  r.transform().SetPosition({9.3f, 0, 0});  // half a unit wide: the left edge still shows
  RunFrames(1);
  EXPECT_EQ(probe->visible, 2);

  r.SetEnabled(false);
  RunFrames(1);
  EXPECT_EQ(probe->invisible, 2);
  r.SetEnabled(true);
  RunFrames(1);
  EXPECT_EQ(probe->visible, 3);

  r.object().SetActive(false);
  RunFrames(1);
  EXPECT_EQ(probe->invisible, 3);
  r.object().SetActive(true);

  // A camera that does not draw the object's layer does not see it.
  camera.SetCullingMask(~(1u << 5));
  r.object().SetLayer(5);
  RunFrames(1);
  EXPECT_FALSE(r.isVisible());
  EXPECT_EQ(probe->visible, 3);
  EXPECT_EQ(probe->invisible, 3);  // it never became visible again
}

namespace {

/// Writes each visibility hook of its object into a shared line: "name+ " or "name- ".
class HookLog : public Component {
 public:
  std::string* line = nullptr;
  void OnVisible() override { *line += object().name() + "+ "; }
  void OnInvisible() override { *line += object().name() + "- "; }
};

}  // namespace

// Cameras and renderers that come, go, switch and move between frames: the hooks fire in the
// frame of the change, in the order the objects were made (a renderer's object, not the renderer,
// sets its place), the same whether the frames draw or not; drawn frames draw in that order too.
TEST_F(RenderTest, VisibilityHooksFollowRenderersAndCamerasComingGoingAndMoving) {
  for (RenderSystem::Drawing drawing : {RenderSystem::Drawing::EveryFrame, RenderSystem::Drawing::WhenAsked}) {
    SCOPED_TRACE(drawing == RenderSystem::Drawing::EveryFrame ? "every frame drawn" : "no frame drawn");
    ResetWorld();
    auto& render = world().AddSystem<RenderSystem>(std::make_unique<NullBackend>(1280, 720));
    render.SetDrawing(drawing);
    std::string hooks, drawn;
    render.SetDrawListener([&](const Renderer& r, const Camera*) { drawn += r.object().name() + " "; });
    auto logged = [&](SceneObject& o) -> SceneObject& {
      o.AddComponent<HookLog>()->line = &hooks;
      return o;
    };
    auto sprite = [&](const char* name, Vector3 at) -> SpriteRenderer& {
      SceneObject& o = logged(world().CreateObject(name));
      o.transform().SetPosition(at);
      auto* r = o.AddComponent<SpriteRenderer>();
      r->SetSprite("red");
      return *r;
    };
    auto frame = [&]() {
      hooks.clear();
      drawn.clear();
      RunFrames(1);
      return hooks;
    };
    SceneObject& late = logged(world().CreateObject("late"));
    SceneObject& hidden = world().CreateObject("hidden");
    hidden.SetActive(false);
    MakeCamera();
    SpriteRenderer& one = sprite("one", {0, 0, 0});
    SpriteRenderer& two = sprite("two", {1, 0, 0});
    EXPECT_EQ(frame(), "one+ two+ ");

    // Made, switched off and on again, and destroyed with its object in one frame.
    SpriteRenderer& three = sprite("three", {2, 0, 0});
    one.SetEnabled(false);
    one.SetEnabled(true);
    world().Destroy(two.object());
    EXPECT_EQ(frame(), "three+ two- ");

    // Moved under an inactive parent; out of the first camera's view into a camera made now.
    one.transform().SetParent(&hidden.transform());
    three.transform().SetPosition({40, 0, 0});
    SceneObject& side = world().CreateObject("side camera");
    side.transform().SetPosition({40, 0, -10});
    Camera* sideCamera = side.AddComponent<Camera>();
    EXPECT_EQ(frame(), "one- ");
    EXPECT_TRUE(three.isVisible());

    // Back to the root; the camera that sees it destroyed; a renderer given to an older object.
    one.transform().SetParent(nullptr);
    world().Destroy(*sideCamera);
    late.AddComponent<SpriteRenderer>()->SetSprite("red");
    render.AskForFrame();
    EXPECT_EQ(frame(), "late+ one+ three- ");
    EXPECT_EQ(drawn, "late one ");

    // A renderer destroyed alone: its object's other components hear it go.
    world().Destroy(one);
    EXPECT_EQ(frame(), "one- ");
    EXPECT_EQ(frame(), "");
    EXPECT_FALSE(three.isVisible());
  }
}

namespace {

/// Destroys another object at once from its own object's visibility hooks.
class DestroysOnVisibility : public Component {
 public:
  SceneObject* victim = nullptr;
  void OnVisible() override { Destroy(); }
  void OnInvisible() override { Destroy(); }

 private:
  void Destroy() {
    if (victim) world().DestroyImmediate(*std::exchange(victim, nullptr));
  }
};

}  // namespace

// A hook that destroys a renderer whose own change comes later in the same frame: the pass goes
// on with the renderers that are left, and the destroyed one hears nothing.
TEST_F(RenderTest, AVisibilityHookMayDestroyARendererThatChangedInTheSameFrame) {
  for (bool appearing : {true, false}) {
    SCOPED_TRACE(appearing ? "both come into view" : "both go out of view");
    ResetWorld();
    world().AddSystem<RenderSystem>(std::make_unique<NullBackend>(1280, 720));
    Camera& camera = MakeCamera();
    if (appearing) camera.SetEnabled(false);
    SpriteRenderer& first = MakeSprite("red", {0, 0, 0}, "first");
    SpriteRenderer& second = MakeSprite("red", {1, 0, 0}, "second");
    SpriteRenderer& third = MakeSprite("red", {2, 0, 0}, "third");
    auto* probe = second.object().AddComponent<VisibilityProbe>();
    auto* thirdProbe = third.object().AddComponent<VisibilityProbe>();
    RunFrames(1);
    ASSERT_EQ(probe->visible, appearing ? 0 : 1);
    first.object().AddComponent<DestroysOnVisibility>()->victim = &second.object();
    camera.SetEnabled(appearing);
    RunFrames(1);
    EXPECT_EQ(world().Find("second"), nullptr);
    EXPECT_EQ(thirdProbe->visible, 1);
    EXPECT_EQ(thirdProbe->invisible, appearing ? 0 : 1);
    EXPECT_EQ(third.isVisible(), appearing);
  }
}

TEST_F(RenderTest, CameraConvertsBetweenScreenViewportAndWorld) {
  Camera& camera = MakeCamera({10, 5, -10}, 5);
  EXPECT_NEAR(camera.aspect(), 1280.0f / 720.0f, 1e-5);
  struct Case {
    Vector3 screen;
    Vector3 world;
  };
  const float halfWidth = 5 * 1280.0f / 720.0f;
  const Case cases[] = {
      {{640, 360, 10}, {10, 5, 0}},
      {{0, 0, 10}, {10 - halfWidth, 0, 0}},
      {{1280, 720, 10}, {10 + halfWidth, 10, 0}},
      {{640, 432, 10}, {10, 6, 0}},  // y grows upwards from the bottom edge
  };
  for (const auto& c : cases) {
    Vector3 w = camera.ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-3);
    EXPECT_NEAR(w.y, c.world.y, 1e-3);
    EXPECT_NEAR(w.z, 0, 1e-4);
    Vector3 s = camera.WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-2);
    EXPECT_NEAR(s.y, c.screen.y, 1e-2);
  }
  // A turned camera with a viewport of its own still converts both ways alike.
  camera.transform().SetRotation(30);
  camera.SetRect({0.25f, 0.25f, 0.5f, 0.5f});
  Vector3 world = camera.ScreenToWorldPoint({700, 300, 0});
  Vector3 back = camera.WorldToScreenPoint(world);
  EXPECT_NEAR(back.x, 700, 1e-2);
  EXPECT_NEAR(back.y, 300, 1e-2);
  Vector3 centre = camera.ViewportToWorldPoint({0.5f, 0.5f, 0});
  EXPECT_NEAR(centre.x, 10, 1e-4);
  EXPECT_NEAR(centre.y, 5, 1e-4);
  EXPECT_EQ(Camera::main(), &camera);
}

TEST_F(RenderTest, TheMainCameraFollowsTagsEnablingAndDestroying) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& first = MakeCamera({0, 0, -10}, 5, "First");
  Camera& second = MakeCamera({0, 0, -10}, 5, "Second");
  EXPECT_EQ(Camera::main(), &first);  // of two, the first in load order
  first.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &second);
  first.SetEnabled(true);
  second.object().SetTag("Untagged");
  first.object().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first.object().SetActive(true);
  EXPECT_EQ(Camera::main(), &first);
  world().Destroy(first.object());
  EXPECT_EQ(Camera::main(), nullptr);  // on its way out
  second.object().SetTag("MainCamera");
  RunFrames(1);
  EXPECT_EQ(Camera::main(), &second);
}

TEST_F(RenderTest, MeshesKeepTheirBoundsAndRefuseBadTriangles) {
  MakeCamera();
  SceneObject& o = world().CreateObject("Ground");
  o.transform().SetPosition({1, 0, 0});
  o.transform().SetLocalScale({2, 1, 1});
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}});
  EXPECT_EQ(mesh->bounds(), Bounds({1.5f, 1, 0}, {3, 2, 0}));
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  mesh->SetTriangles({0, 1, 9});
  EXPECT_TRUE(log().Contains(LogLevel::Error, "triangle index 9"));
  EXPECT_EQ(mesh->triangles().size(), 6u);  // the bad list changed nothing
  mesh->SetUV({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  o.AddComponent<MeshFilter>()->SetMesh(mesh);
  auto* renderer = o.AddComponent<MeshRenderer>();
  renderer->material().SetColor("_Color1", {1, 0, 0, 1});
  Bounds b = renderer->bounds();
  EXPECT_NEAR(b.min().x, 1, 1e-5);
  EXPECT_NEAR(b.max().x, 7, 1e-5);
  RunFrames(1);
  const DrawRecord* record = nullptr;
  for (const auto& r : backend().records())
    if (r.kind == DrawRecord::Kind::Triangles) record = &r;
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->triangles, 2);
  EXPECT_NEAR(record->rect.x, 640 + 72, 0.01);
  EXPECT_NEAR(record->rect.width, 6 * 72, 0.01);
}

TEST_F(RenderTest, LinesDrawOneBandPerSegmentWithinTheirBounds) {
  MakeCamera();
  auto* line = world().CreateObject("Line").AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {-2, 0, 0});
  line->SetPosition(1, {0, 1, 0});
  line->SetPosition(2, {2, 0, 0});
  line->SetPosition(3, {0, 0, 0});
  EXPECT_TRUE(log().Contains(LogLevel::Error, "no point 3"));
  line->SetWidth(0.2f, 0.2f);
  Bounds b = line->bounds();
  EXPECT_NEAR(b.min().x, -2.1f, 1e-5);
  EXPECT_NEAR(b.max().y, 1.1f, 1e-5);
  RunFrames(1);
  ASSERT_FALSE(backend().records().empty());
  const DrawRecord& r = backend().records().back();
  EXPECT_EQ(r.kind, DrawRecord::Kind::Triangles);
  EXPECT_EQ(r.triangles, 4);
}

TEST_F(RenderTest, RenderersComeFromSceneContent) {
  ASSERT_TRUE(world().LoadSceneNow("Drawing"));
  RunFrames(1);
  auto* filter = world().Find("Hill")->GetComponent<MeshFilter>();
  ASSERT_NE(filter, nullptr);
  ASSERT_NE(filter->mesh(), nullptr);
  EXPECT_EQ(filter->mesh()->triangles().size(), 3u);
  EXPECT_EQ(filter->mesh()->bounds().size(), (Vector3{2, 1, 0}));
  auto* hill = world().Find("Hill")->GetComponent<MeshRenderer>();
  EXPECT_EQ(hill->sortingLayerName(), "Ground");
  EXPECT_EQ(hill->material().GetColor("_Color3"), (Color{0, 1, 0, 1}));
  EXPECT_TRUE(hill->isVisible());
  auto* car = world().Find("Car")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(car->sprite(), Sprites::Find("Cars/body_1.0"));
  EXPECT_EQ(car->color(), (Color{1, 0, 0, 0.5f}));
  // A clone draws the same mesh.
  SceneObject* copy = world().Clone(*world().Find("Hill"));
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh(), filter->mesh());
}

TEST_F(RenderTest, SortingLayersAreOneOrderedListThatGrowsByName) {
  const std::vector<std::string> expected = {"Parallax", "Decor_Far", "Ground", "Default", "Forward", "Particles"};
  const auto& names = SortingLayers::names();
  ASSERT_GE(names.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), names.begin()));
  int front = SortingLayers::Add("DrawingTest_Front");
  EXPECT_EQ(front, static_cast<int>(SortingLayers::names().size()) - 1);
  int behind = SortingLayers::Add("DrawingTest_Behind", "Default");
  EXPECT_EQ(SortingLayers::IndexOf("Default"), behind + 1);
  EXPECT_EQ(SortingLayers::Add("DrawingTest_Front"), SortingLayers::IndexOf("DrawingTest_Front"));
}
