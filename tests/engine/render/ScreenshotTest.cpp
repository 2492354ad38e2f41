// Pixels through the SDL software renderer offscreen (no display): sprites, text, repeating
// textures, slicing and gradients land where they belong, and a headless run of the app writes
// its last frame as PNG.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/app/Application.h"
#include "engine/render/CollectionSprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/SdlBackend.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestIdentity.h"

using namespace engine;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 180;  // a camera of size 5 shows 18 pixels a unit

/// Text in target pixels, over everything (as an overlay canvas draws it).
class Caption : public Renderer {
 public:
  TextDraw text;
  Bounds bounds() const override { return {}; }
  bool screenSpace() const override { return true; }
  void Draw(RenderContext& context) override { context.backend.DrawText(text); }
};

class ScreenshotTest : public testing_support::EngineTest {
 protected:
  ScreenshotTest() : content_(testing_support::FixturesDir() / "content") {
    std::string error;
    auto backend = SdlBackend::CreateOffscreen(kWidth, kHeight, &error);
    EXPECT_TRUE(backend) << error;
    world().AddSystem<RenderSystem>(std::move(backend));
    SceneObject& camera = world().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>()->SetBackgroundColor(Color::Black());
  }

  Image Frame() {
    RunFrames(1);
    return world().GetSystem<RenderSystem>()->ReadPixels();
  }

  SpriteRenderer& Sprite(const std::string& name, Vector3 at) {
    SceneObject& o = world().CreateObject(name);
    o.transform().SetPosition(at);
    auto* r = o.AddComponent<SpriteRenderer>();
    r->SetSprite(name);
    return *r;
  }

  /// A world point's pixel (from the top left).
  static std::pair<int, int> Pixel(float x, float y) {
    return {static_cast<int>(kWidth / 2 + x * 18), static_cast<int>(kHeight / 2 - y * 18)};
  }

 private:
  testing_support::ContentSwap content_;
};

bool Near(Color32 c, int r, int g, int b, int tolerance = 3) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}

int BrightPixels(const Image& image, int x0, int y0, int x1, int y1) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += image.At(x, y).r > 200 && image.At(x, y).g > 200;
  return n;
}

}  // namespace

TEST_F(ScreenshotTest, TheSpriteAndTheTextShowWhereTheyBelong) {
  Sprite("red", {2, 1, 0});
  auto* caption = world().CreateObject("Caption").AddComponent<Caption>();
  caption->text.text = "Hello";
  caption->text.size = 20;
  caption->text.box = {10, 130, 150, 40};

  Image image = Frame();
  ASSERT_EQ(image.width, kWidth);
  auto [x, y] = Pixel(2, 1);
  EXPECT_TRUE(Near(image.At(x, y), 255, 0, 0));
  EXPECT_TRUE(Near(image.At(x + 8, y - 8), 255, 0, 0));   // still inside: 18 pixels square
  EXPECT_TRUE(Near(image.At(x + 10, y), 0, 0, 0));         // past its right edge
  EXPECT_TRUE(Near(image.At(kWidth / 2, kHeight / 2), 0, 0, 0));
  // The text's white glyphs lie inside its box and nowhere else.
  EXPECT_GT(BrightPixels(image, 10, 130, 160, 170), 40);
  EXPECT_EQ(BrightPixels(image, 0, 0, kWidth, 125), 0);

  auto file = std::filesystem::temp_directory_path() / "gravelrush_screenshot_test.png";
  ASSERT_TRUE(image.SavePng(file));
  auto loaded = Texture::LoadPng(file);
  std::filesystem::remove(file);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetPixel32(x, kHeight - 1 - y), image.At(x, y));  // textures count rows from the bottom
}

// A shaded text runs from its colour at the top of the line to its shade at the foot.
TEST_F(ScreenshotTest, AShadedTextRunsFromItsColourDownToItsShade) {
  auto* caption = world().CreateObject("Caption").AddComponent<Caption>();
  caption->text.text = "HHHH";
  caption->text.size = 48;
  caption->text.box = {10, 40, 300, 80};
  caption->text.color = {1, 0, 0, 1};
  caption->text.shade = {0, 0, 1, 1};
  Image image = Frame();
  int top = -1, foot = -1;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (image.At(x, y).r + image.At(x, y).b > 200) {
        if (top < 0) top = y;
        foot = y;
      }
  ASSERT_GT(foot - top, 20) << "the letters were drawn";
  auto colourOfRow = [&](int y) {
    int r = 0, b = 0;
    for (int x = 0; x < kWidth; ++x)
      if (image.At(x, y).r + image.At(x, y).b > 200) r += image.At(x, y).r, b += image.At(x, y).b;
    return std::pair{r, b};
  };
  auto [r0, b0] = colourOfRow(top + 2);
  auto [r1, b1] = colourOfRow(foot - 2);
  EXPECT_GT(r0, b0) << "red near the top";
  EXPECT_GT(b1, r1) << "blue near the foot";
}

TEST_F(ScreenshotTest, RepeatingTexturesRepeatAndScrollWithTheMaterialOffset) {
  // A mesh 8 units wide whose texture coordinates run 0..2: the red|blue texture shows twice.
  SceneObject& o = world().CreateObject("Band");
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-4, 0, 0}, {4, 0, 0}, {4, 2, 0}, {-4, 2, 0}});
  mesh->SetUV({{0, 0}, {2, 0}, {2, 1}, {0, 1}});
  mesh->SetTriangles({0, 1, 2, 2, 3, 0});
  o.AddComponent<MeshFilter>()->SetMesh(mesh);
  o.AddComponent<MeshRenderer>()->material().SetTextureName("halves");
  // Below it a sprite whose material moves its texture by half: blue on the left, red on the right.
  SpriteRenderer& scrolled = Sprite("halves", {0, -2, 0});
  scrolled.transform().SetLocalScale({20, 50, 1});  // 4 × 5 units
  scrolled.material().SetMainTextureOffset({0.5f, 0});

  Image image = Frame();
  const float bandXs[] = {-3.5f, -1.5f, 0.5f, 2.5f};
  const bool bandRed[] = {true, false, true, false};
  for (int i = 0; i < 4; ++i) {
    auto [x, y] = Pixel(bandXs[i], 1);
    EXPECT_TRUE(bandRed[i] ? Near(image.At(x, y), 255, 0, 0) : Near(image.At(x, y), 0, 0, 255)) << "band " << i;
  }
  auto [lx, ly] = Pixel(-1, -2);
  auto [rx, ry] = Pixel(1, -2);
  EXPECT_TRUE(Near(image.At(lx, ly), 0, 0, 255));
  EXPECT_TRUE(Near(image.At(rx, ry), 255, 0, 0));
}

TEST_F(ScreenshotTest, SlicedSpritesKeepTheirBordersAndGradientsTintTheCorners) {
  SceneObject& panel = world().CreateObject("Panel");
  panel.transform().SetPosition({-6, -2, 0});
  auto* sliced = panel.AddComponent<SlicedSprite>();
  sliced->SetSprite(Sprites::FindCollection("Ui"), "panel");
  sliced->SetDimensions({64, 32});  // 4 × 2 units at 16 pixels a unit
  sliced->SetAnchor({0, 0});

  SpriteRenderer& tinted = Sprite("white", {4, 0, 0});
  tinted.transform().SetLocalScale({4, 4, 1});
  tinted.material().SetColor("_Color1", {1, 0, 0, 1});  // top left
  tinted.material().SetColor("_Color4", {0, 0, 1, 1});  // bottom right

  Image image = Frame();
  // The 4-pixel frame is a quarter unit (4.5 pixels) on screen whatever the panel's size.
  auto [left, bottom] = Pixel(-6, -2);
  EXPECT_TRUE(Near(image.At(left + 2, bottom - 18), 255, 255, 255));   // left edge, half way up
  EXPECT_TRUE(Near(image.At(left + 36, bottom - 2), 255, 255, 255));   // bottom edge, half way across
  EXPECT_TRUE(Near(image.At(left + 36, bottom - 18), 128, 128, 128));  // the middle
  EXPECT_TRUE(Near(image.At(left + 8, bottom - 18), 128, 128, 128));

  auto [tlx, tly] = Pixel(2.1f, 1.9f);
  auto [brx, bry] = Pixel(5.9f, -1.9f);
  Color32 topLeft = image.At(tlx, tly), bottomRight = image.At(brx, bry);
  EXPECT_GT(topLeft.r, 230);
  EXPECT_LT(topLeft.g, 30);
  EXPECT_GT(bottomRight.b, 230);
  EXPECT_LT(bottomRight.r, 30);
}

TEST(BandedDrawingTest, EveryPixelComesOutTheSameHoweverManyThreadsDraw) {
  testing_support::ContentSwap content(testing_support::FixturesDir() / "content");
  auto draw = [](int threads) {
    World world;
    std::string error;
    world.AddSystem<RenderSystem>(SdlBackend::CreateOffscreen(640, 480, &error, threads));
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.transform().SetPosition({0, 0, -10});
    camera.AddComponent<Camera>();
    // Shapes that cross the bands of rows: a turned sprite, a repeating mesh, a gradient, text.
    SceneObject& turned = world.CreateObject("Turned");
    turned.transform().SetLocalScale({3, 3, 1});
    turned.transform().SetRotation(33);
    turned.AddComponent<SpriteRenderer>()->SetSprite("halves");
    SceneObject& band = world.CreateObject("Band");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-6, -4, 0}, {6, -3, 0}, {5, 4, 0}});
    mesh->SetUV({{0, 0}, {3.5f, -1}, {2, 4}});
    mesh->SetTriangles({0, 1, 2});
    band.AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* meshRenderer = band.AddComponent<MeshRenderer>();
    meshRenderer->material().SetTextureName("halves");
    meshRenderer->material().SetColor({1, 1, 1, 0.6f});
    SceneObject& tinted = world.CreateObject("Tinted");
    tinted.transform().SetLocalScale({6, 8, 1});
    auto* sprite = tinted.AddComponent<SpriteRenderer>();
    sprite->SetSprite("white");
    sprite->material().SetColor("_Color1", {1, 0, 0, 0.5f});
    sprite->material().SetColor("_Color4", {0, 0, 1, 0.5f});
    sprite->material().SetMainTextureOffset({0.3f, 0.2f});
    auto* caption = world.CreateObject("Caption").AddComponent<Caption>();
    caption->text.text = "bands of rows";
    caption->text.size = 30;
    caption->text.box = {100, 200, 400, 80};
    world.RunFrame(1.0f / 60);
    return world.GetSystem<RenderSystem>()->ReadPixels();
  };
  // Three threads share 30 bands unevenly; forty leave some threads no bands of their own.
  Image one = draw(1);
  for (int threads : {3, 4, 40}) {
    SCOPED_TRACE(threads);
    Image many = draw(threads);
    ASSERT_EQ(one.pixels.size(), many.pixels.size());
    size_t differing = 0;
    for (size_t i = 0; i < one.pixels.size(); ++i) differing += !(one.pixels[i] == many.pixels[i]);
    EXPECT_EQ(differing, 0u);
  }
}

TEST(BandedDrawingTest, WhatAnOpaqueRectangleCoversIsLeftOutAndNothingElse) {
  std::string error;
  auto backend = SdlBackend::CreateOffscreen(64, 300, &error, 2);
  ASSERT_TRUE(backend) << error;
  struct Case {
    const char* name;
    Rect destination;
    Color color;
    BlendMode blend;
    Color32 top, bottom;  // pixels at (10, 0) and (10, 299)
  } cases[] = {
      {"opaque over all", {0, 0, 64, 300}, {0, 0, 1, 1}, BlendMode::Alpha, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {"half transparent", {0, 0, 64, 300}, {0, 0, 1, 0.5f}, BlendMode::Alpha, {128, 0, 128, 255}, {128, 0, 128, 255}},
      {"added", {0, 0, 64, 300}, {0, 0, 1, 1}, BlendMode::Additive, {255, 0, 255, 255}, {255, 0, 255, 255}},
      {"short of the last row", {0, 0, 64, 299}, {0, 0, 1, 1}, BlendMode::Alpha, {0, 0, 255, 255}, {255, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    backend->BeginFrame();
    backend->Clear({1, 0, 0, 1});
    QuadDraw quad;
    quad.destination = c.destination;
    quad.color = c.color;
    quad.blend = c.blend;
    backend->DrawQuad(quad);
    Image image = backend->ReadPixels();
    for (auto [y, want] : {std::pair{0, c.top}, std::pair{299, c.bottom}}) {
      Color32 got = image.At(10, y);
      EXPECT_TRUE(Near(got, want.r, want.g, want.b, 2))
          << c.name << " at row " << y << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
  }
}

// A mesh in columns across rows 100..200 over a red rectangle; the frame before filled everything
// green, so a row that wrongly skips the rectangle shows green where the mesh leaves it uncovered.
TEST(BandedDrawingTest, WhatAnOpaqueMeshCoversIsLeftOutAndNothingElse) {
  std::string error;
  auto backend = SdlBackend::CreateOffscreen(64, 300, &error, 2);
  ASSERT_TRUE(backend) << error;
  auto opaque = std::make_shared<Texture>(2, 2);
  auto holed = std::make_shared<Texture>(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) {
      opaque->SetPixel32(x, y, {0, 0, 255, 255});
      holed->SetPixel32(x, y, {0, 0, 255, static_cast<uint8_t>(x == 0 && y == 1 ? 0 : 255)});  // top left
    }
  opaque->Apply();
  holed->Apply();
  struct Case {
    const char* name;
    const Texture* texture;
    float alpha, lastAlpha;  // of every corner but the last one's, and of that one
    BlendMode blend;
    bool gap;                // a column left out at x 32..40
    Color32 inside, inGap;   // pixels at (10, 150) and (36, 150)
  } cases[] = {
      {"plain colour", nullptr, 1, 1, BlendMode::Alpha, false, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {"opaque picture", opaque.get(), 1, 1, BlendMode::Alpha, false, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {"a column left out", nullptr, 1, 1, BlendMode::Alpha, true, {0, 0, 255, 255}, {255, 0, 0, 255}},
      {"half transparent", nullptr, 0.5f, 0.5f, BlendMode::Alpha, false, {128, 0, 128, 255}, {128, 0, 128, 255}},
      {"one corner less than opaque", nullptr, 1, 0.5f, BlendMode::Alpha, false, {0, 0, 255, 255}, {0, 0, 255, 255}},
      {"added", nullptr, 1, 1, BlendMode::Additive, false, {255, 0, 255, 255}, {255, 0, 255, 255}},
      {"a picture with a hole", holed.get(), 1, 1, BlendMode::Alpha, false, {0, 0, 255, 255}, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    backend->BeginFrame();
    backend->Clear({0, 1, 0, 1});
    backend->ReadPixels();
    backend->BeginFrame();
    QuadDraw red;  // a rectangle, as a backdrop lies behind the terrain
    red.destination = {0, 0, 64, 300};
    red.color = {1, 0, 0, 1};
    backend->DrawQuad(red);
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    for (int x = 0; x < 64; x += 8) {
      if (c.gap && x == 32) continue;
      int a = static_cast<int>(vertices.size());
      float fx = static_cast<float>(x);
      for (auto [px, py] : {std::pair{fx, 100.0f}, {fx + 8, 100.0f}, {fx, 200.0f}, {fx + 8, 200.0f}})
        vertices.push_back({{px, py}, {0, 0, 1, c.alpha}, {px / 64, (py - 100) / 100}});
      for (int k : {a, a + 1, a + 2, a + 2, a + 1, a + 3}) indices.push_back(k);
    }
    vertices.back().color.a = c.lastAlpha;
    backend->DrawTriangles(c.texture, vertices, indices, c.blend);
    Image image = backend->ReadPixels();
    int stale = 0;
    for (const Color32& p : image.pixels) stale += p.g > 2;
    EXPECT_EQ(stale, 0) << c.name << ": pixels of the frame before show";
    for (auto [x, y, want] : {std::tuple{10, 150, c.inside}, std::tuple{36, 150, c.inGap},
                              std::tuple{10, 50, Color32{255, 0, 0, 255}}, std::tuple{10, 250, Color32{255, 0, 0, 255}}}) {
      Color32 got = image.At(x, y);
      EXPECT_TRUE(Near(got, want.r, want.g, want.b, 2))
          << c.name << " at (" << x << ", " << y << "): " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
    // Where the picture's one transparent texel lands (x 0..32, rows 100..150), the red shows.
    if (c.texture == holed.get()) {
      Color32 got = image.At(5, 105);
      EXPECT_TRUE(Near(got, 255, 0, 0, 2)) << c.name << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
    }
  }
}

namespace {

/// A headless run of three frames of the fixture scene "Drawing" that writes its picture to `shot`.
AppOptions DrawingRun(const testing_support::StorageSwap& storage, const std::filesystem::path& shot) {
  AppOptions options;
  options.headless = true;
  options.frames = 3;
  options.scene = "Drawing";
  options.contentDir = (testing_support::FixturesDir() / "content").string();
  options.dataDir = storage.dataDir().string();
  options.screenshot = shot.string();
  options.width = kWidth;
  options.height = kHeight;
  return options;
}

}  // namespace

TEST(AppScreenshotTest, AHeadlessRunWritesItsLastFrameAsPng) {
  testing_support::StorageSwap storage;
  Log::Capture log;
  Log::SetEcho(false);
  auto file = storage.dataDir() / "shot.png";
  const AppOptions options = DrawingRun(storage, file);
  testing_support::ContentSwap restoreContent(Content::root());
  EXPECT_EQ(Application::Run(testing_support::TestIdentity(), options), 0);
  Log::SetEcho(true);
  ASSERT_TRUE(std::filesystem::exists(file)) << "log: " << (log.Lines().empty() ? "" : log.Lines().back().text);
  auto shot = Texture::LoadPng(file);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), kWidth);
  EXPECT_EQ(shot->height(), kHeight);
  // The half-transparent red car over the black background, at (0, 1).
  Color32 car = shot->GetPixel32(kWidth / 2, kHeight / 2 + 18);
  EXPECT_NEAR(car.r, 100, 3);
  EXPECT_EQ(car.g, 0);
  EXPECT_TRUE(log.Contains("screenshot written"));
}

namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// A picture that cannot be written whole (the disk fills half-way: here the files of this process
// may grow to 16 KiB only) is an error, and leaves no partial file: the picture that was there
// stays, and nothing else is left beside it.
TEST(AppScreenshotTest, APictureThatCannotBeWrittenWholeLeavesNoPartialFile) {
  TempDir folder;
  const std::filesystem::path file = folder / "shot.png";
  TempDir::Write(file, "the last picture");
  Image noise;
  noise.width = noise.height = 256;
  std::mt19937 random(7);
  for (int i = 0; i < noise.width * noise.height; ++i)
    noise.pixels.push_back({static_cast<uint8_t>(random()), static_cast<uint8_t>(random()),
                            static_cast<uint8_t>(random()), 255});
  Log::Capture log;
  Log::SetEcho(false);
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 16 * 1024;
  auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = noise.SavePng(file);
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previousSignal);
  Log::SetEcho(true);
  EXPECT_FALSE(written);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "screenshot " + file.string()));
  const std::string kept = ReadAll(file);
  EXPECT_TRUE(kept == "the last picture") << "the file now holds " << kept.size() << " bytes";
  size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) ++files;
  EXPECT_EQ(files, 1u) << "nothing left beside it";
  // Without the limit the same picture is written whole.
  ASSERT_TRUE(noise.SavePng(file));
  auto shot = Texture::LoadPng(file);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 256);
}

// A run whose picture cannot be written ends as a failure (exit code 1) with the reason, and
// never says the picture was written.
TEST(AppScreenshotTest, ARunWhosePictureCannotBeWrittenFails) {
  testing_support::StorageSwap storage;
  Log::Capture log;
  Log::SetEcho(false);
  const AppOptions options = DrawingRun(storage, storage.dataDir() / "no such folder" / "shot.png");
  testing_support::ContentSwap restoreContent(Content::root());
  EXPECT_EQ(Application::Run(testing_support::TestIdentity(), options), 1);
  Log::SetEcho(true);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "screenshot " + options.screenshot));
  EXPECT_FALSE(log.Contains("screenshot written"));
  EXPECT_FALSE(std::filesystem::exists(options.screenshot));
}
