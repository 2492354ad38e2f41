// A renderer's bounds are kept between frames while nothing they come from changes: every way of
// moving a transform, or one above it, and every change of what a renderer shows must reach them,
// both in what the game reads and in what the render pass sees.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ContentFields.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Mesh.h"
#include "engine/render/SpriteDraw.h"
#include "tests/engine/render/RenderFixture.h"

using namespace engine;
using render_test::RenderTest;
using render_test::VisibilityProbe;

namespace {

/// Where a renderer's bounds lie in the world.
struct Extent {
  float xMin, xMax, yMin, yMax;
};

void ExpectExtent(const Bounds& b, const Extent& e) {
  EXPECT_NEAR(b.min().x, e.xMin, 1e-3f);
  EXPECT_NEAR(b.max().x, e.xMax, 1e-3f);
  EXPECT_NEAR(b.min().y, e.yMin, 1e-3f);
  EXPECT_NEAR(b.max().y, e.yMax, 1e-3f);
}

void ReadContent(const char* json, auto& target) {
  ReadContext ctx;
  ReadFields(Json::parse(json), target, ctx);
}

// Every frame drawn, or none (the render pass then keeps the bounds of renderers that tell it of
// their changes, and asks them again only when told).
constexpr RenderSystem::Drawing kDrawings[] = {RenderSystem::Drawing::EveryFrame, RenderSystem::Drawing::WhenAsked};

const char* DrawingName(RenderSystem::Drawing drawing) {
  return drawing == RenderSystem::Drawing::EveryFrame ? ", every frame drawn" : ", no frame drawn";
}

std::shared_ptr<Mesh> Triangle(float left) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{left, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh->SetTriangles({0, 1, 2});
  return mesh;
}

}  // namespace

// A sprite "Sprite" 1 × 1 around its pivot under "Parent" at x 9.5 (unless a case says) under "Root" at the origin,
// just past the right edge of the camera's view (x 8.9). Each change brings some of it into view:
// the bounds read at once are the new ones, and the next frame sees it.
TEST_F(RenderTest, KeptBoundsFollowEveryMoveAndEveryChangeOfPicture) {
  struct Scene {
    SceneObject& root;
    SceneObject& parent;
    SceneObject& sprite;
    Renderer& renderer;
  };
  struct Case {
    const char* name;
    std::function<Renderer&(SceneObject&)> make;  // the renderer on "Sprite"
    std::function<void(Scene&)> change;
    Extent after;
    float x = 9.5f;  // where "Parent" starts
  };
  auto red = [](SceneObject& o) -> Renderer& {
    auto* r = o.AddComponent<SpriteRenderer>();
    r->SetSprite("red");
    return *r;
  };
  auto panel = [](SceneObject& o) -> Renderer& {  // pivot at its bottom left
    auto* r = o.AddComponent<SpriteRenderer>();
    r->SetSprite("Ui/panel");
    return *r;
  };
  auto collection = [](SceneObject& o) -> Renderer& {
    auto* r = o.AddComponent<CollectionSprite>();
    r->SetSprite(nullptr, "red");
    return *r;
  };
  auto halves = [](SceneObject& o) -> Renderer& {  // 0.2 × 0.1 units
    auto* r = o.AddComponent<CollectionSprite>();
    r->SetSprite(nullptr, "halves");
    return *r;
  };
  auto sliced = [](SceneObject& o) -> Renderer& {
    auto* r = o.AddComponent<SlicedSprite>();
    r->SetSprite(nullptr, "red");
    return *r;
  };
  auto mesh = [](SceneObject& o) -> Renderer& {  // a triangle from x 0 to 1, y 0 to 1
    o.AddComponent<MeshFilter>()->SetMesh(Triangle(0));
    return *o.AddComponent<MeshRenderer>();
  };
  auto lineFrom = [](float x) {  // local points from x to x + 0.5, 0.2 wide
    return [x](SceneObject& o) -> Renderer& {
      auto* r = o.AddComponent<LineRenderer>();
      r->SetUseWorldSpace(false);
      r->SetPositions({{x, 0, 0}, {x + 0.5f, 0, 0}});
      r->SetWidth(0.2f, 0.2f);
      return *r;
    };
  };
  auto line = lineFrom(0);
  auto sprite = [](Scene& s) -> SpriteRenderer& { return static_cast<SpriteRenderer&>(s.renderer); };
  auto lineOf = [](Scene& s) -> LineRenderer& { return static_cast<LineRenderer&>(s.renderer); };
  const Extent lineLonger{8.4f, 10.1f, -0.1f, 0.1f};  // its first point a unit to the left
  const Extent lineMoved{8.4f, 9.6f, -0.1f, 0.1f};    // both points a unit to the left
  const Extent moved{8.5f, 9.5f, -0.5f, 0.5f};  // half a unit to the left
  const Case cases[] = {
      {"its own position", red, [](Scene& s) { s.sprite.transform().SetPosition({9, 0, 0}); }, moved},
      {"its own rotation", red, [](Scene& s) { s.sprite.transform().SetLocalRotation(45); },
       {9.5f - 0.7071f, 9.5f + 0.7071f, -0.7071f, 0.7071f}},
      {"its own scale", red, [](Scene& s) { s.sprite.transform().SetLocalScale({2, 2, 1}); }, {8.5f, 10.5f, -1, 1}},
      {"the parent moved", red, [](Scene& s) { s.parent.transform().SetLocalPosition({9, 0, 0}); }, moved},
      {"the root turned", red, [](Scene& s) { s.root.transform().SetLocalRotation(20); },
       {8.9271f - 0.6409f, 8.9271f + 0.6409f, 3.2492f - 0.6409f, 3.2492f + 0.6409f}},
      {"the root scaled", red, [](Scene& s) { s.root.transform().SetLocalScale({0.9f, 0.9f, 1}); },
       {8.1f, 9.0f, -0.45f, 0.45f}},
      {"a new parent, the local pose kept", red,
       [](Scene& s) { s.sprite.transform().SetParent(&s.root.transform(), false); }, {-0.5f, 0.5f, -0.5f, 0.5f}},
      {"the physics writing its body back", red,
       [](Scene& s) { s.sprite.transform().SetWorldPoseQuietly({9, 0}, 0); }, moved},
      {"the physics writing the parent's body back", red,
       [](Scene& s) { s.parent.transform().SetWorldPoseQuietly({9, 0}, 0); }, moved},
      {"content setting its transform", red,
       [](Scene& s) { ReadContent(R"({"position": [-0.5, 0, 0]})", s.sprite.transform()); }, moved},
      {"content setting the parent's transform", red,
       [](Scene& s) { ReadContent(R"({"position": [9, 0, 0]})", s.parent.transform()); }, moved},
      {"another sprite", panel, [&](Scene& s) { sprite(s).SetSprite("red"); }, {8.7f, 9.7f, -0.5f, 0.5f}, 9.2f},
      {"flipped", panel, [&](Scene& s) { sprite(s).SetFlipX(true); }, {8.5f, 9.5f, 0, 1}},
      {"content flipping it", panel, [&](Scene& s) { ReadContent(R"({"flipX": true})", sprite(s)); },
       {8.5f, 9.5f, 0, 1}},
      {"sliced to a size", red,
       [&](Scene& s) {
         sprite(s).SetDrawMode(SpriteDrawMode::Sliced);
         sprite(s).SetSize({3, 1});
       },
       {8.0f, 11.0f, -0.5f, 0.5f}},
      {"a collection sprite scaled", collection,
       [](Scene& s) { static_cast<CollectionSprite&>(s.renderer).SetScale({3, 1, 1}); }, {8.0f, 11.0f, -0.5f, 0.5f}},
      {"content scaling a collection sprite", collection,
       [](Scene& s) { ReadContent(R"({"scale": [3, 1, 1]})", static_cast<CollectionSprite&>(s.renderer)); },
       {8.0f, 11.0f, -0.5f, 0.5f}},
      {"a collection sprite switched to another sprite", halves,
       [](Scene& s) { static_cast<CollectionSprite&>(s.renderer).SetSprite("red"); }, {8.7f, 9.7f, -0.5f, 0.5f}, 9.2f},
      {"a sliced sprite's dimensions", sliced,
       [](Scene& s) { static_cast<SlicedSprite&>(s.renderer).SetDimensions({300, 100}); },
       {8.0f, 11.0f, -0.5f, 0.5f}},
      {"the mesh's vertices", mesh,
       [](Scene& s) { s.sprite.GetComponent<MeshFilter>()->mesh()->SetVertices({{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}}); },
       {8.5f, 10.5f, 0, 1}},
      {"another mesh", mesh, [](Scene& s) { s.sprite.GetComponent<MeshFilter>()->SetMesh(Triangle(-1)); },
       {8.5f, 10.5f, 0, 1}},
      {"a line's parent moved", line, [](Scene& s) { s.parent.transform().SetLocalPosition({8.5f, 0, 0}); },
       {8.4f, 9.1f, -0.1f, 0.1f}},
      {"a line's point moved", line, [&](Scene& s) { lineOf(s).SetPosition(0, {-1, 0, 0}); }, lineLonger},
      {"a line's points replaced", line, [&](Scene& s) { lineOf(s).SetPositions({{-1, 0, 0}, {0, 0, 0}}); },
       lineMoved},
      {"content setting a line's points", line,
       [&](Scene& s) { ReadContent(R"({"positions": [[-1, 0, 0], [0, 0, 0]]})", lineOf(s)); }, lineMoved},
      {"a line's points counted anew", lineFrom(1),
       [&](Scene& s) { lineOf(s).SetPositionCount(3); },  // the new point at the object
       lineLonger, 8.5f},
      {"a line widened", line, [&](Scene& s) { lineOf(s).SetWidth(2, 1); }, {8.5f, 11.0f, -1, 1}},
      {"a line's points taken as world positions", line, [&](Scene& s) { lineOf(s).SetUseWorldSpace(true); },
       {-0.1f, 0.6f, -0.1f, 0.1f}},
  };
  for (RenderSystem::Drawing drawing : kDrawings)
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + DrawingName(drawing));
    ResetWorld();
    world().AddSystem<RenderSystem>(std::make_unique<NullBackend>(1280, 720)).SetDrawing(drawing);
    MakeCamera();
    SceneObject& root = world().CreateObject("Root");
    SceneObject& parent = world().CreateObject("Parent", &root.transform());
    parent.transform().SetLocalPosition({c.x, 0, 0});
    SceneObject& object = world().CreateObject("Sprite", &parent.transform());
    Scene scene{root, parent, object, c.make(object)};
    auto* probe = object.AddComponent<VisibilityProbe>();
    RunFrames(2);
    ASSERT_FALSE(scene.renderer.isVisible());
    Bounds before = scene.renderer.bounds();
    ASSERT_GT(before.min().x, 8.9f);

    c.change(scene);
    ExpectExtent(scene.renderer.bounds(), c.after);
    RunFrames(1);
    EXPECT_TRUE(scene.renderer.isVisible());
    EXPECT_EQ(probe->visible, 1);
    ExpectExtent(scene.renderer.bounds(), c.after);
  }
}

// The physics itself moving a body, its renderer on a child: seen in the frame of the step.
TEST_F(RenderTest, KeptBoundsFollowABodyThePhysicsMoves) {
  for (RenderSystem::Drawing drawing : kDrawings) {
  SCOPED_TRACE(DrawingName(drawing));
  ResetWorld();
  world().AddSystem<RenderSystem>(std::make_unique<NullBackend>(1280, 720)).SetDrawing(drawing);
  world().time().fixedDeltaTime = 1.0f / 60;
  MakeCamera();
  SceneObject& body = world().CreateObject("Body");
  body.transform().SetPosition({10, 0, 0});
  auto* rigidbody = body.AddComponent<Rigidbody2D>();
  rigidbody->SetGravityScale(0);
  body.AddComponent<BoxCollider2D>()->SetSize({0.5f, 0.5f});
  SpriteRenderer& r = MakeSprite("red", {10, 0, 0}, "Sprite");
  r.transform().SetParent(&body.transform());
  RunFrames(2);
  ASSERT_FALSE(r.isVisible());
  rigidbody->SetVelocity({-60, 0});  // a unit a step
  for (int frame = 1; frame <= 3 && !r.isVisible(); ++frame) RunFrames(1);
  EXPECT_TRUE(r.isVisible());
  float x = r.transform().position().x;
  ASSERT_LT(x, 9.4f);
  ExpectExtent(r.bounds(), {x - 0.5f, x + 0.5f, -0.5f, 0.5f});
  }
}

// What the render pass keeps of a renderer between frames (its bounds, its layer, its place in
// the pass's list) while its change waits for the next frame, and the renderer is switched off and
// on, its object deactivated, another renderer listed before it goes, its transform is replaced.
// The scene is the table's above, the red sprite out of view at x 9.5; each case ends with it
// brought into view in some way, and the next frame must see it.
TEST_F(RenderTest, KeptBoundsHoldWhileRenderersSwitchComeAndGo) {
  struct Scene {
    SceneObject& root;
    SceneObject& parent;
    SceneObject& sprite;
    SpriteRenderer& renderer;
    SceneObject& earlier;  // listed before "Sprite", in view
  };
  struct Case {
    const char* name;
    std::function<void(Scene&)> setup;  // before the first frames
    std::function<void(Scene&)> change;
  };
  auto intoView = [](Scene& s) { s.sprite.transform().SetPosition({9, 0, 0}); };
  auto frame = [this] { RunFrames(1); };
  auto none = [](Scene&) {};
  const Case cases[] = {
      {"moved while disabled, then enabled", none,
       [&](Scene& s) {
         s.renderer.SetEnabled(false);
         frame();
         intoView(s);
         frame();
         EXPECT_FALSE(s.renderer.isVisible());
         s.renderer.SetEnabled(true);
       }},
      {"moved while its parent is inactive, then activated", none,
       [&](Scene& s) {
         s.parent.SetActive(false);
         frame();
         intoView(s);
         frame();
         EXPECT_FALSE(s.renderer.isVisible());
         s.parent.SetActive(true);
       }},
      {"moved in the frame it is disabled, enabled in the next", none,
       [&](Scene& s) {
         intoView(s);
         s.renderer.SetEnabled(false);
         frame();
         s.renderer.SetEnabled(true);
       }},
      {"on a layer the camera does not draw, moved, then put on one it does",
       [](Scene& s) { s.sprite.SetLayer(5); },
       [&](Scene& s) {
         intoView(s);
         frame();
         EXPECT_FALSE(s.renderer.isVisible());
         s.sprite.SetLayer(0);
       }},
      {"a renderer listed before it destroyed, then sliced to a size", none,
       [&](Scene& s) {
         world().DestroyImmediate(s.earlier);
         frame();
         s.renderer.SetDrawMode(SpriteDrawMode::Sliced);
         s.renderer.SetSize({3, 1});
       }},
      {"a renderer listed before it destroyed, then disabled, moved and enabled", none,
       [&](Scene& s) {
         world().Destroy(s.earlier);
         frame();
         s.renderer.SetEnabled(false);
         frame();
         intoView(s);
         frame();
         s.renderer.SetEnabled(true);
       }},
      {"moved, and a renderer listed before it moved and destroyed in the same frame", none,
       [&](Scene& s) {
         intoView(s);
         s.earlier.transform().SetPosition({1, 0, 0});
         world().Destroy(s.earlier);
       }},
      {"a renderer attached to an object listed before it, then moved", none,
       [&](Scene& s) {
         s.earlier.AddComponent<SpriteRenderer>()->SetSprite("red");
         frame();
         intoView(s);
       }},
      {"a renderer between it and another on its object destroyed, then moved",
       [](Scene& s) {
         s.sprite.AddComponent<SpriteRenderer>()->SetSprite("red");
         auto* last = s.sprite.AddComponent<SpriteRenderer>();
         last->SetSprite("red");
         last->SetEnabled(false);  // listed, but its own coming into view would call the hooks too
       },
       [&](Scene& s) {
         world().Destroy(*s.sprite.GetComponents<SpriteRenderer>()[1]);
         frame();
         frame();
         intoView(s);
       }},
      {"its transform replaced, then moved", [](Scene& s) { s.sprite.transform().SetParent(nullptr); },
       [&](Scene& s) {
         s.sprite.ReplaceTransform(std::make_unique<Transform>());
         frame();
         intoView(s);
       }},
  };
  for (RenderSystem::Drawing drawing : kDrawings)
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + DrawingName(drawing));
    ResetWorld();
    world().AddSystem<RenderSystem>(std::make_unique<NullBackend>(1280, 720)).SetDrawing(drawing);
    MakeCamera().SetCullingMask(~(1u << 5));
    SceneObject& earlier = MakeSprite("red", {0, 0, 0}, "Earlier").object();
    SceneObject& root = world().CreateObject("Root");
    SceneObject& parent = world().CreateObject("Parent", &root.transform());
    parent.transform().SetLocalPosition({9.5f, 0, 0});
    SceneObject& object = world().CreateObject("Sprite", &parent.transform());
    auto* renderer = object.AddComponent<SpriteRenderer>();
    renderer->SetSprite("red");
    Scene scene{root, parent, object, *renderer, earlier};
    auto* probe = object.AddComponent<VisibilityProbe>();
    c.setup(scene);
    RunFrames(2);
    ASSERT_FALSE(renderer->isVisible());

    c.change(scene);
    RunFrames(1);
    EXPECT_TRUE(renderer->isVisible());
    EXPECT_EQ(probe->visible, 1);
  }
}

// Two render passes over one world: a renderer tells only the last to list it of its changes and
// of its end, so both must find it gone (the camera then turns away, so that an entry left behind
// would be seen to go out of view).
TEST_F(RenderTest, TwoPassesOverOneWorldBothDropAFreedRenderer) {
  for (RenderSystem::Drawing drawing : kDrawings) {
    SCOPED_TRACE(DrawingName(drawing));
    ResetWorld();
    world().AddSystem<RenderSystem>(std::make_unique<NullBackend>(1280, 720)).SetDrawing(drawing);
    Camera& camera = MakeCamera();
    SceneObject& first = MakeSprite("red", {0, 0, 0}, "First").object();
    RunFrames(1);
    world().AddSystem<RenderSystem>(std::make_unique<NullBackend>(1280, 720)).SetDrawing(drawing);
    SpriteRenderer& second = MakeSprite("red", {1, 0, 0}, "Second");
    RunFrames(1);
    ASSERT_TRUE(second.isVisible());

    world().Destroy(first);
    RunFrames(1);
    camera.transform().SetPosition({50, 0, -10});
    RunFrames(1);
    EXPECT_FALSE(second.isVisible());
    camera.transform().SetPosition({0, 0, -10});
    RunFrames(1);
    EXPECT_TRUE(second.isVisible());
  }
}

// A rectangle's world bounds are those of its corners each put through its transform's chain on
// its own (TransformPoint), to the bit: culling, the game's measurements and drawing must agree.
TEST_F(RenderTest, RectangleBoundsAreThoseOfItsCornersTurnedOneByOne) {
  SceneObject& root = world().CreateObject("Root");
  root.transform().SetLocalPosition({0.37f, -2.9f, 1.25f});
  root.transform().SetLocalRotation(33.3f);
  root.transform().SetLocalScale({1.3f, -0.7f, 2});
  SceneObject& middle = world().CreateObject("Middle", &root.transform());
  middle.transform().SetLocalPosition({-4.1f, 0.013f, -0.5f});
  middle.transform().SetLocalScale({0.9f, 1.1f, 1});  // scaled, not turned
  SceneObject& leaf = world().CreateObject("Leaf", &middle.transform());
  leaf.transform().SetLocalPosition({2.2f, 1.7f, 0});
  leaf.transform().SetLocalRotation(-71.5f);
  const Vector2 lo{-0.31f, -1.07f}, hi{0.93f, 0.41f};

  const Transform& t = leaf.transform();
  Bounds expected(Vector3{t.TransformPoint({lo.x, lo.y, 0}).xy(), t.worldDepth()}, {});
  for (Vector3 corner : {Vector3{hi.x, lo.y, 0}, Vector3{hi.x, hi.y, 0}, Vector3{lo.x, hi.y, 0}})
    expected.Encapsulate(Vector3{t.TransformPoint(corner).xy(), t.worldDepth()});
  Bounds b = LocalRectBounds(t, lo, hi);
  auto bits = [](const Bounds& x) {
    std::array<uint32_t, 6> out;
    const float values[6] = {x.center.x, x.center.y, x.center.z, x.extents.x, x.extents.y, x.extents.z};
    for (size_t i = 0; i < 6; ++i) out[i] = std::bit_cast<uint32_t>(values[i]);
    return out;
  };
  EXPECT_EQ(bits(b), bits(expected));
}
