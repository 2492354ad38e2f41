// A race-like frame drawn offscreen at 1280 × 720 by the engine's rasteriser into an SDL surface:
// three scrolling backdrop layers over the whole view (the opaque sky at the back, then hills and
// trees with transparent tops), a textured terrain band, 200 sprites (some turned) and 20 texts,
// the camera moving along as in a race. Beside each frame, the floor of any drawing into that
// surface: one copy of the whole frame (memcpy, "bare_us" and "ratio"); and for the whole frame,
// SDL's own software renderer drawing the same world on one thread ("sdl_us" and "ratio_sdl",
// ours over SDL's, a frame to a frame), one of its frames after every four of ours.
// "drawing_us" is the part of our frame spent carrying out its draw calls (the bands of rows); the
// rest is the frame's own work and the recording of the calls. Each case's label is a fingerprint
// of a few frames drawn afresh by the same number of threads: every build and every thread count
// must show the same one.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "bench/SdlRendererBackend.h"
#include "bench/SideBySide.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;

// Our frames drawn for each of SDL's (the ratio is of one frame to one frame).
constexpr int kFramesPerPeerFrame = 4;

// The pictures the scene draws, the backdrop's three layers first.
constexpr const char* kPictures[] = {"Bench/sky", "Bench/hills", "Bench/trees", "Bench/ground", "Bench/coin", "Bench/car"};

/// Pictures of the sizes a race uses, written into a content folder of their own.
void WriteContent(const std::filesystem::path& root) {
  auto folder = root / "sprites" / "Bench";
  std::filesystem::create_directories(folder);
  auto write = [&](const char* name, int w, int h, auto pixel) {
    Image image{w, h, std::vector<Color32>(static_cast<size_t>(w) * h)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.pixels[static_cast<size_t>(y) * w + x] = pixel(x, y);
    image.SavePng(folder / (std::string(name) + ".png"));
  };
  write("sky", 512, 256, [](int, int y) { return Color32{uint8_t(80 + y / 4), uint8_t(140 + y / 5), 230, 255}; });
  // Hills: transparent above a wavy line.
  write("hills", 512, 256, [](int x, int y) {
    bool solid = y > 140 + 30 * std::sin(x * 0.03);
    return solid ? Color32{60, uint8_t(120 + x % 40), 70, 255} : Color32{0, 0, 0, 0};
  });
  write("trees", 512, 256, [](int x, int y) {
    bool solid = y > 180 + 40 * std::sin(x * 0.11) * std::sin(x * 0.05);
    return solid ? Color32{30, 80, 40, 220} : Color32{0, 0, 0, 0};
  });
  write("ground", 256, 256, [](int x, int y) { return Color32{uint8_t(120 + (x ^ y) % 30), 90, 50, 255}; });
  write("coin", 32, 32, [](int x, int y) {
    float dx = x - 15.5f, dy = y - 15.5f;
    return dx * dx + dy * dy < 240 ? Color32{250, 200, 40, 255} : Color32{0, 0, 0, 0};
  });
  write("car", 128, 64, [](int x, int y) { return y > 16 ? Color32{200, uint8_t(x * 2), 40, 255} : Color32{0, 0, 0, 0}; });
}

/// This run's content folder, written once and removed at the end. A folder shared by every run
/// had its pictures written again by a run started beside this one while this one read them: a
/// picture read half-written came out missing, and the frames with it.
const std::filesystem::path& BenchContent() {
  static TempDir root;
  static const bool written = (WriteContent(root.path()), true);
  (void)written;
  return root.path();
}

/// The first picture of the scene that could not be read (drawn as the placeholder), or none.
std::string MissingPicture() {
  for (const char* name : kPictures)
    if (const Sprite* s = Sprites::Find(name); !s || s->texture() == Sprites::PlaceholderTexture()) return name;
  return {};
}

/// A label over the screen, as the race interface shows them.
class Label : public Renderer {
 public:
  TextDraw text;
  Bounds bounds() const override { return {}; }
  bool screenSpace() const override { return true; }
  void Draw(RenderContext& context) override { context.backend.DrawText(text); }
};

/// The race-like scene in a world of its own, drawn through the backend it was given.
struct RaceScene {
  World world;
  Transform* camera = nullptr;
  std::vector<SpriteRenderer*> layers;
  std::vector<Transform*> turned;

  RaceScene(std::unique_ptr<RenderBackend> backend, long parts) {
    world.AddSystem<RenderSystem>(std::move(backend));
    SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.transform().SetPosition({0, 0, -10});
    cameraObject.AddComponent<Camera>()->SetOrthographicSize(5);
    camera = &cameraObject.transform();

    // Backdrop: three layers riding with the camera, their textures scrolling at their own speeds;
    // each picture is 5.12 × 2.56 units (100 pixels a unit), scaled to the whole 17.8 × 10 view.
    const char* const* names = kPictures;
    for (int i = 0; i < 3 && (parts & 1); ++i) {
      SceneObject& layer = world.CreateObject(names[i], camera);
      layer.transform().SetLocalPosition({0, 0, 3.0f - i});
      layer.transform().SetLocalScale({3.5f, 3.90625f, 1});  // 17.9 × 10 units
      auto* r = layer.AddComponent<SpriteRenderer>();
      r->SetSprite(names[i]);
      r->SetSortingLayerName("Parallax");
      r->SetSortingOrder(i);  // the sky first, at the back
      // As the race tints its layers: one colour along the top, another along the bottom.
      r->material().SetColor("_Color1", {1, 0.9f, 0.9f, 1});
      r->material().SetColor("_Color2", {1, 0.9f, 0.9f, 1});
      r->material().SetColor("_Color3", {0.8f, 0.8f, 1, 1});
      r->material().SetColor("_Color4", {0.8f, 0.8f, 1, 1});
      layers.push_back(r);
    }

    // Terrain: a band of 200 columns, texture anchored to the world (it repeats every 4 units).
    SceneObject& ground = world.CreateObject("Ground");
    auto mesh = std::make_shared<Mesh>();
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<int> triangles;
    for (int i = 0; i <= 200; ++i) {
      float x = -20 + i * 0.2f, top = -2 + std::sin(x * 0.4f);
      vertices.push_back({x, top, 0});
      vertices.push_back({x, -6, 0});
      uv.push_back({x / 4, top / 4});
      uv.push_back({x / 4, -6.0f / 4});
      if (i < 200) {
        int a = 2 * i;
        for (int k : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) triangles.push_back(k);
      }
    }
    mesh->SetVertices(vertices);
    mesh->SetUV(uv);
    mesh->SetTriangles(triangles);
    if (parts & 2) ground.AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* groundRenderer = ground.AddComponent<MeshRenderer>();
    groundRenderer->material().SetTextureName("Bench/ground");
    groundRenderer->SetSortingLayerName("Ground");

    // 200 sprites: coins in rows and turned cars.
    for (int i = 0; i < 200 && (parts & 4); ++i) {
      bool car = i % 10 == 0;
      SceneObject& o = world.CreateObject(car ? "Car" : "Coin");
      o.transform().SetPosition({-9 + (i % 40) * 0.5f, -1 + (i / 40) * 1.0f, 0});
      auto* r = o.AddComponent<SpriteRenderer>();
      r->SetSprite(car ? "Bench/car" : "Bench/coin");
      if (car) turned.push_back(&o.transform());
    }

    // 20 texts of the race interface.
    for (int i = 0; i < 20 && (parts & 8); ++i) {
      auto* label = world.CreateObject("Label").AddComponent<Label>();
      label->text.text = "Coins " + std::to_string(100 + i * 7);
      label->text.size = 18 + i % 3 * 4;
      label->text.box = {20.0f + (i % 4) * 300, 20.0f + (i / 4) * 40, 280, 36};
    }
  }

  /// The next frame at time t: the camera sways back and forth over the scene, so that the same
  /// things stay in view.
  void Frame(float t) {
    camera->SetPosition({2 * std::sin(t), 0, -10});
    for (size_t k = 0; k < layers.size(); ++k) layers[k]->material().SetMainTextureOffset({t * 0.05f * (k + 1), 0});
    for (Transform* car : turned) car->Rotate(1);
    world.RunFrame(1.0f / 60.0f);
  }
};

/// FNV-1a of a frame's pixels, on from `hash`.
uint64_t HashPixels(const Image& image, uint64_t hash = 14695981039346656037ull) {
  for (const Color32& p : image.pixels)
    for (uint8_t byte : {p.r, p.g, p.b, p.a}) hash = (hash ^ byte) * 1099511628211ull;
  return hash;
}

std::string FingerprintLabel(uint64_t hash) {
  char text[32];
  std::snprintf(text, sizeof text, "frames %016llx", static_cast<unsigned long long>(hash));
  return text;
}

/// A fingerprint of frames 10, 20 and 30 of a fresh scene drawn with that many threads, as the
/// label of the case: any pixel that comes out otherwise changes it.
std::string FrameFingerprint(long parts, int threads) {
  std::string error;
  auto backend = SdlBackend::CreateOffscreen(1280, 720, &error, threads);
  if (!backend) return error;
  RaceScene scene(std::move(backend), parts);
  uint64_t hash = 14695981039346656037ull;
  for (int frame = 1; frame <= 30; ++frame) {
    scene.Frame(frame * 0.11f);
    if (frame % 10) continue;
    hash = HashPixels(scene.world.GetSystem<RenderSystem>()->backend().ReadPixels(), hash);
  }
  return FingerprintLabel(hash);
}

void BM_RaceFrameOffscreen1280x720(benchmark::State& state) {
  Log::SetEcho(false);
  Content::SetRoot(BenchContent());
  Sprites::Reset();
  std::string error;
  auto backend = SdlBackend::CreateOffscreen(1280, 720, &error, static_cast<int>(state.range(1)));
  if (!backend) {
    state.SkipWithError(error.c_str());
    return;
  }
  const int threads = backend->threads();
  const long parts = state.range(0);
  RaceScene scene(std::move(backend), parts);
  // SDL's own software renderer draws the same world beside it (the whole frame only: it takes
  // many times as long as ours, and the parts alone are there to show where our time goes).
  std::unique_ptr<RaceScene> peer;
  if (parts == 15) {
    auto sdl = std::make_unique<bench::SdlRendererBackend>(1280, 720);
    if (!sdl->ok()) {
      state.SkipWithError(SDL_GetError());
      return;
    }
    peer = std::make_unique<RaceScene>(std::move(sdl), parts);
  }

  auto seconds = [](auto&& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  };
  float t = 0;
  double engineSeconds = 0, sdlSeconds = 0, drawingSeconds = 0;
  int ours = 0, peerFrames = 0;
  const RenderBackend& drawing = scene.world.GetSystem<RenderSystem>()->backend();
  std::vector<uint32_t> from(1280 * 720, 0xFF336699u), to(from.size());
  {
    SideBySide timing(state);
    for (auto _ : state) {
      t += 1.0f / 60.0f;
      ++ours;
      timing.Engine([&] { engineSeconds += seconds([&] { scene.Frame(t); }); });
      drawingSeconds += drawing.stats().drawingSeconds;
      from[static_cast<size_t>(ours) % from.size()] ^= 1;
      timing.Bare([&] {
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
      });
      // As a game draws frame after frame: SDL's frame, some 30 of ours long, leaves the caches
      // cold, so it comes between runs of our frames rather than after each one.
      if (peer && ours % kFramesPerPeerFrame == 0) {
        sdlSeconds += seconds([&] { peer->Frame(t); });
        ++peerFrames;
      }
    }
  }
  const double frames = static_cast<double>(state.iterations());
  if (peerFrames > 0 && frames > 0) {
    state.counters["sdl_us"] = sdlSeconds * 1e6 / peerFrames;
    state.counters["ratio_sdl"] = (engineSeconds / frames) / (sdlSeconds / peerFrames);
  }
  state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  if (frames > 0) state.counters["drawing_us"] = drawingSeconds * 1e6 / frames;
  state.counters["drawn"] = scene.world.GetSystem<RenderSystem>()->renderersDrawn();
  state.counters["threads"] = threads;
  state.SetLabel(FrameFingerprint(parts, threads));
  if (std::string missing = MissingPicture(); !missing.empty())
    state.SkipWithError(("the picture " + missing + " cannot be read: its frames are not the race's").c_str());
  Content::SetRoot(GRAVELRUSH_SOURCE_DIR "/content");
}
// Arguments: what is drawn (1 backdrop, 2 terrain, 4 sprites, 8 texts; 15 the whole frame) and how
// many threads share the rows (0: the backend's own choice, which the counter "threads" names).
// The parts alone show where a single thread's time goes; "bare_us" is the memcpy floor.
BENCHMARK(BM_RaceFrameOffscreen1280x720)
    ->ArgNames({"parts", "threads"})
    ->Args({15, 0})
    ->Args({15, 1})
    ->Args({1, 1})
    ->Args({2, 1})
    ->Args({4, 1})
    ->Args({8, 1})
    ->Args({0, 1})
    ->Args({15, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

/// Keeps a frame's draw calls as the render pass makes them, to be carried out again by another
/// backend: the same calls in the same order, clips included, so that it draws the same picture.
class RecordingBackend final : public RenderBackend {
 public:
  RecordingBackend(int width, int height) : width_(width), height_(height) {}
  int width() const override { return width_; }
  int height() const override { return height_; }
  void BeginFrame() override {
    calls_.clear();
    ResetClip();
  }
  void EndFrame() override {}
  void Clear(Color color) override { Call call;
    call.kind = Call::Kind::Clear;
    call.color = color;
    calls_.push_back(std::move(call)); }
  void DrawQuad(const QuadDraw& quad) override {
    Call call;
    call.kind = Call::Kind::Quad;
    call.quad = quad;
    calls_.push_back(std::move(call));
  }
  void DrawTriangles(const Texture* texture, std::span<const RenderVertex> vertices, std::span<const int> indices,
                     BlendMode blend) override {
    Call call;
    call.kind = Call::Kind::Triangles;
    call.texture = texture;
    call.vertices.assign(vertices.begin(), vertices.end());
    call.indices.assign(indices.begin(), indices.end());
    call.blend = blend;
    calls_.push_back(std::move(call));
  }
  void DrawText(const TextDraw& text) override {
    Call call;
    call.kind = Call::Kind::Text;
    call.text = text;
    calls_.push_back(std::move(call));
  }
  Image ReadPixels() override { return {}; }

  /// Draws the last frame recorded through `target`, from its BeginFrame to its EndFrame.
  void Replay(RenderBackend& target) const {
    target.BeginFrame();
    bool clipped = false;
    for (const Call& call : calls_) {
      switch (call.kind) {
        case Call::Kind::Clip:
          if (clipped) target.PopClip();
          clipped = call.clip.has_value();
          if (clipped) target.PushClip(*call.clip);
          break;
        case Call::Kind::Clear: target.Clear(call.color); break;
        case Call::Kind::Quad: target.DrawQuad(call.quad); break;
        case Call::Kind::Triangles: target.DrawTriangles(call.texture, call.vertices, call.indices, call.blend); break;
        case Call::Kind::Text: target.DrawText(call.text); break;
      }
    }
    if (clipped) target.PopClip();
    target.EndFrame();
  }

 protected:
  void ApplyClip(std::optional<Rect> pixels) override {
    Call call;
    call.kind = Call::Kind::Clip;
    call.clip = pixels;
    calls_.push_back(std::move(call));
  }

 private:
  struct Call {
    enum class Kind { Clip, Clear, Quad, Triangles, Text } kind = Kind::Clear;
    Color color{};
    std::optional<Rect> clip;
    QuadDraw quad{};
    const Texture* texture = nullptr;
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    BlendMode blend = BlendMode::Alpha;
    TextDraw text{};
  };
  int width_, height_;
  std::vector<Call> calls_;
};

/// A frame of the real test level, as the game draws it: the backdrop of its location (four
/// scrolling tinted layers and the drifting decoration strips), the terrain bands with their edges,
/// the water pool, the test car with its shadow. The level is run 300 frames in first, so the car
/// drives from the hills into the pool while it is measured. With "draw only" the same frames are
/// drawn from their draw calls alone: the level runs them with a backend that keeps each frame's
/// calls (not timed), and the rasteriser carries those calls out (timed), so that the ratio of the
/// two medians is the share of the frame the level's own work (physics, water, shadows, camera,
/// backdrop, the render pass's gathering) adds to the drawing. The label is a fingerprint of every 60th
/// frame measured, the same in both cases when they draw the same frames.
void BM_TestTrackFrame1280x720(benchmark::State& state) {
  Log::SetEcho(false);
  Content::SetRoot(GRAVELRUSH_SOURCE_DIR "/content");
  Sprites::Reset();
  TempDir data;  // the level reads the saved progress: an empty one of its own, never the player's
  auto previousStore = SettingsStore::Install(std::make_shared<SettingsStore>());
  auto previousFolder = DataFolder::Install(std::make_shared<DataFolder>(data.path()));
  {
    World world;
    std::string error;
    auto backend = SdlBackend::CreateOffscreen(1280, 720, &error, static_cast<int>(state.range(0)));
    if (!backend) {
      state.SkipWithError(error.c_str());
      return;
    }
    const int threads = backend->threads();
    const bool drawOnly = state.range(1) != 0;
    RenderBackend& drawing = *backend;
    // With "draw only" the level draws into the recorder and the rasteriser keeps the backend.
    std::unique_ptr<RenderBackend> drawer = std::move(backend);
    RecordingBackend* recorder = nullptr;
    std::unique_ptr<RenderBackend> passBackend;
    if (drawOnly) {
      auto recording = std::make_unique<RecordingBackend>(1280, 720);
      recorder = recording.get();
      passBackend = std::move(recording);
    } else {
      passBackend = std::move(drawer);
    }
    RenderSystem& render = world.AddSystem<RenderSystem>(std::move(passBackend));
    if (!world.LoadSceneNow("TestTrack")) {
      state.SkipWithError("the scene TestTrack did not load");
      return;
    }
    for (int i = 0; i < 300; ++i) world.RunFrame(1.0f / 60.0f);
    uint64_t hash = 14695981039346656037ull;
    long drawn = 0, frames = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      world.RunFrame(1.0f / 60.0f);
      if (recorder) {
        start = std::chrono::steady_clock::now();
        recorder->Replay(drawing);
      }
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
      drawn += render.renderersDrawn();
      // Every 60th frame goes into the fingerprint (reading the pixels is not timed).
      if (++frames % 60 == 0) hash = HashPixels(drawing.ReadPixels(), hash);
    }
    state.SetLabel(FingerprintLabel(hash));
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["drawn"] = benchmark::Counter(static_cast<double>(drawn), benchmark::Counter::kAvgIterations);
    state.counters["threads"] = threads;
  }
  SettingsStore::Install(previousStore);
  DataFolder::Install(previousFolder);
}
// Arguments: drawing threads (0: the backend's own choice, which the counter "threads" names) and
// whether only the drawing is timed.
BENCHMARK(BM_TestTrackFrame1280x720)
    ->ArgNames({"threads", "draw_only"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
