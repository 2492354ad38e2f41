// A particle system draws its particles in one call, which the SDL backend records as one command
// and works out band by band on the drawing threads. Every frame must come out as the same
// particles drawn one by one as quads of their own.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SdlBackend.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

constexpr int kWidth = 331;  // odd: the last band is short
constexpr int kHeight = 203;

/// What a renderer drew in one call of spots.
struct SpotCall {
  const Texture* texture = nullptr;
  Rect source{};
  std::vector<QuadSpot> spots;
  BlendMode blend = BlendMode::Alpha;
};

/// Keeps the spots it is asked to draw and nothing else.
class SpotRecorder final : public RenderBackend {
 public:
  std::vector<SpotCall> calls;
  int width() const override { return kWidth; }
  int height() const override { return kHeight; }
  void BeginFrame() override {}
  void EndFrame() override {}
  void Clear(Color) override {}
  void DrawQuad(const QuadDraw&) override { ADD_FAILURE() << "a particle drawn as a quad of its own"; }
  void DrawQuads(const Texture* texture, const Rect& source, std::span<const QuadSpot> spots, BlendMode blend) override {
    calls.push_back({texture, source, {spots.begin(), spots.end()}, blend});
  }
  void DrawTriangles(const Texture*, std::span<const RenderVertex>, std::span<const int>, BlendMode) override {}
  Image ReadPixels() override { return {}; }

 protected:
  void ApplyClip(std::optional<Rect>) override {}
};

std::unique_ptr<Texture> Picture(int w, int h, TextureWrap wrap) {
  auto texture = std::make_unique<Texture>(w, h);
  std::vector<Color32> pixels(static_cast<size_t>(w) * h);
  for (int i = 0; i < w * h; ++i)
    pixels[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 11 + 5), static_cast<uint8_t>(i / 3),
                 static_cast<uint8_t>(i % 5 == 0 ? 0 : 90 + i % 160)};
  texture->SetPixels32(pixels);
  texture->SetWrap(wrap);
  texture->Apply();
  return texture;
}

/// A frame: a backdrop, the calls (as one call each, or each spot a quad of its own), and an
/// opaque mesh over the lower part (so that rows it hides are left out of what lies behind).
Image Drawn(SdlBackend& backend, const std::vector<SpotCall>& calls, bool asOneCall, const Texture& ground,
            const Rect* clip = nullptr) {
  backend.BeginFrame();
  backend.Clear({0.2f, 0.3f, 0.4f, 1});
  if (clip) backend.PushClip(*clip);
  for (const SpotCall& call : calls) {
    if (asOneCall) {
      backend.DrawQuads(call.texture, call.source, call.spots, call.blend);
      continue;
    }
    for (const QuadSpot& spot : call.spots) {
      QuadDraw quad;
      quad.texture = call.texture;
      quad.source = call.source;
      quad.destination = spot.destination;
      quad.color = spot.color;
      quad.blend = call.blend;
      backend.DrawQuad(quad);
    }
  }
  if (clip) backend.PopClip();
  std::vector<RenderVertex> mesh;
  for (auto [x, y] : {std::pair{-5.0f, 150.0f}, {340.0f, 170.0f}, {-5.0f, 210.0f}, {-5.0f, 210.0f}, {340.0f, 170.0f}, {340.0f, 210.0f}})
    mesh.push_back({{x, y}, Color::White(), {x / 17, y / 13}});
  backend.DrawTriangles(&ground, mesh, {}, BlendMode::Alpha);
  backend.EndFrame();
  return backend.ReadPixels();
}

int Differing(const Image& a, const Image& b) {
  int differ = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    const Color32 p = a.pixels[i], q = b.pixels[i];
    differ += p.r != q.r || p.g != q.g || p.b != q.b || p.a != q.a;
  }
  return differ;
}

void ExpectSamePixels(const std::vector<SpotCall>& calls, const Rect* clip = nullptr) {
  std::string error;
  // Several threads: the spots are worked out in every band they reach, by whichever draws it.
  auto grouped = SdlBackend::CreateOffscreen(kWidth, kHeight, &error, 3);
  auto single = SdlBackend::CreateOffscreen(kWidth, kHeight, &error, 3);
  ASSERT_TRUE(grouped && single) << error;
  auto ground = Picture(5, 4, TextureWrap::Repeat);
  ground->SetPixels32(std::vector<Color32>(20, Color32{120, 80, 40, 255}));
  ground->Apply();
  const Image want = Drawn(*single, calls, false, *ground, clip);
  const Image got = Drawn(*grouped, calls, true, *ground, clip);
  ASSERT_EQ(got.pixels.size(), want.pixels.size());
  EXPECT_EQ(Differing(got, want), 0);
  EXPECT_EQ(grouped->stats().quads, single->stats().quads);
  EXPECT_GT(Differing(got, Drawn(*single, {}, false, *ground, clip)), 0) << "the spots draw something";
}

class QuadSpotsTest : public testing_support::EngineTest {};

}  // namespace

// The game's splash: copies of its template along the view, some half out of it, run a few frames.
TEST_F(QuadSpotsTest, TheSplashesParticlesDrawAsEachParticleAsAQuad) {
  std::vector<ParticleSystem*> systems;
  for (int i = 0; i < 6; ++i) {
    SceneObject* splash = world().Instantiate("Splash", {-4.2f + 1.9f * i, -2.0f + 0.3f * i, 0}, -40.0f + 16 * i);
    ASSERT_NE(splash, nullptr);
    systems.push_back(splash->GetComponent<ParticleSystem>());
    ASSERT_NE(systems.back(), nullptr);
    RunFrames(2);
  }
  RunFrames(5);
  SpotRecorder recorder;
  // 30 pixels a unit, the view's centre at the middle (y down).
  RenderContext context{recorder, nullptr, {0, 0, kWidth, kHeight}, Affine2{30, 0, kWidth / 2.0f, 0, -30, kHeight / 2.0f}, 0};
  for (ParticleSystem* p : systems) p->Draw(context);
  ASSERT_EQ(recorder.calls.size(), systems.size());
  size_t spots = 0;
  for (const SpotCall& call : recorder.calls) spots += call.spots.size();
  EXPECT_GE(spots, 40u);
  ExpectSamePixels(recorder.calls);
}

TEST_F(QuadSpotsTest, SpotsDrawAsTheirQuadsOneByOne) {
  auto held = Picture(7, 6, TextureWrap::Clamp), repeating = Picture(5, 3, TextureWrap::Repeat);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto row = [](float y, float size, int count, float alpha) {
    std::vector<QuadSpot> spots;
    for (int i = 0; i < count; ++i)
      spots.push_back({{-9.5f + i * 23.3f, y + (i % 4) * 5.7f, size, size * 0.8f}, {1, 0.9f - i * 0.02f, 0.7f, alpha}});
    return spots;
  };
  struct Case {
    const char* name;
    std::vector<SpotCall> calls;
  };
  std::vector<SpotCall> acrossTheWidth{{held.get(), {}, row(10, 31, 15, 0.8f)}};
  // A spot across the whole target among the others: it may hide the rows under it.
  acrossTheWidth[0].spots.insert(acrossTheWidth[0].spots.begin() + 7, {{-3, 40, kWidth + 6.0f, 22}, {1, 1, 1, 1}});
  acrossTheWidth[0].spots.insert(acrossTheWidth[0].spots.begin() + 8, {{40, 45, 30, 30}, {0.3f, 1, 0.3f, 0.6f}});
  const std::vector<Case> cases = {
      {"spots across bands, overlapping, half outside", {{held.get(), {}, row(-12, 37, 16, 0.7f)}, {held.get(), {1, 1, 4, 3}, row(180, 44, 14, 0.9f)}}},
      {"stretched and shrunk, many at once", {{held.get(), {}, row(60, 3.4f, 15, 1)}, {held.get(), {}, row(90, 80, 15, 0.5f)}}},
      {"a source beyond a repeating picture", {{repeating.get(), {-2, 1, 13, 7}, row(30, 27, 15, 0.8f)}}},
      {"plain, additive", {{nullptr, {}, row(20, 25, 15, 0.4f)}, {held.get(), {}, row(70, 35, 15, 0.6f), BlendMode::Additive}}},
      {"spots that draw nothing", {{held.get(), {}, {{{nan, 10, 20, 20}, {1, 1, 1, 1}}, {{50, 50, 0, 20}, {1, 1, 1, 1}}, {{900, 10, 20, 20}, {1, 1, 1, 1}}, {{60, 60, 20, 20}, {1, 1, 1, 1}}}}}},
      {"a spot across the whole width", acrossTheWidth},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectSamePixels(c.calls);
  }
  SCOPED_TRACE("under a clip");
  const Rect clip{33.5f, 17.2f, 201, 120};
  ExpectSamePixels(cases[0].calls, &clip);
}
