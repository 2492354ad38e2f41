// The backend leaves out what an opaque layer hides: rows under a fill or an opaque rectangle,
// rows under the opaque rows of a picture with transparent ones, and the stretch of a row an opaque
// mesh covers. Every frame must come out as the same calls drawn one after another over the whole
// target, with nothing left out.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SdlBackend.h"
#include "engine/render/SoftRaster.h"

using namespace engine;

namespace {

// Odd sizes: a row's groups of four do not end at its end, and the last band is short.
constexpr int kWidth = 203;
constexpr int kHeight = 150;

/// A picture whose rows run from all transparent at the top through mixed ones (transparent, half
/// and opaque texels) to all opaque at the bottom.
std::unique_ptr<Texture> Hills(uint8_t alpha) {
  constexpr int w = 16, h = 12;
  auto texture = std::make_unique<Texture>(w, h);
  std::vector<Color32> pixels(w * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t a = y < 3 ? 0 : y >= 8 ? alpha : (x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 130 : alpha;
      pixels[static_cast<size_t>(y) * w + x] = {static_cast<uint8_t>(40 + x * 9), static_cast<uint8_t>(90 + y * 7), 60, a};
    }
  texture->SetPixels32(pixels);
  texture->SetWrap(TextureWrap::Repeat);
  texture->Apply();
  return texture;
}

std::unique_ptr<Texture> Plain(int w, int h, uint8_t alpha, uint8_t seed) {
  auto texture = std::make_unique<Texture>(w, h);
  std::vector<Color32> pixels(static_cast<size_t>(w) * h);
  for (int i = 0; i < w * h; ++i)
    pixels[i] = {static_cast<uint8_t>(i * 37 + seed), static_cast<uint8_t>(i * 11), static_cast<uint8_t>(seed + i / 3), alpha};
  texture->SetPixels32(pixels);
  texture->SetWrap(TextureWrap::Repeat);
  texture->Apply();
  return texture;
}

/// One frame's calls: what a draw list holds, drawn by the backend or one by one by the rasteriser.
struct Call {
  bool mesh = false;
  QuadDraw quad;
  const Texture* texture = nullptr;  // of a mesh
  std::vector<RenderVertex> vertices;
  BlendMode blend = BlendMode::Alpha;
};

/// A strip of triangles whose top waves across the rows (it covers some rows whole, some in part).
Call Terrain(const Texture* texture, float alpha, float top, float shift) {
  Call call;
  call.mesh = true;
  call.texture = texture;
  constexpr int columns = 9;
  for (int i = 0; i < columns; ++i) {
    auto at = [&](int k, bool bottom) {
      float x = -7.3f + k * (kWidth + 14.0f) / columns, y = bottom ? kHeight + 3.0f : top + 25 * std::sin(k * 1.3f + shift);
      // The middle column fades a shade, when asked: its triangles no longer hide what lies behind.
      float a = (k == columns / 2 ? alpha : 1.0f);
      return RenderVertex{{x, y}, {1, 1, 1, a}, {x / 37.0f, y / 29.0f}};
    };
    for (auto [k, bottom] : {std::pair{i, false}, {i + 1, false}, {i, true}, {i, true}, {i + 1, false}, {i + 1, true}})
      call.vertices.push_back(at(k, bottom));
  }
  return call;
}

Call Quad(const Texture* texture, Rect destination, Color tint, BlendMode blend = BlendMode::Alpha) {
  Call call;
  call.quad.texture = texture;
  call.quad.destination = destination;
  call.quad.color = tint;
  call.quad.blend = blend;
  return call;
}

raster::Picture PictureOf(const Texture& texture, std::vector<uint32_t>& pixels) {
  texture.TakeArgbRows(pixels);
  return {pixels.data(), texture.width(), texture.height(), texture.opaque()};
}

/// The calls drawn one by one over the whole target, after a fill of `clear`.
std::vector<uint32_t> DrawnPlainly(const std::vector<Call>& calls, Color32 clear) {
  std::vector<uint32_t> pixels(kWidth * kHeight);
  const raster::Target target{pixels.data(), kWidth, kWidth, kHeight};
  const raster::Clip all{0, 0, kWidth, kHeight};
  raster::Fill(target, all, 0xFF000000u | uint32_t{clear.r} << 16 | uint32_t{clear.g} << 8 | clear.b);
  std::vector<uint32_t> texels;
  for (const Call& call : calls) {
    if (call.mesh) {
      raster::Picture picture = PictureOf(*call.texture, texels);
      for (size_t i = 0; i + 2 < call.vertices.size(); i += 3) {
        raster::Corner corners[3];
        for (int k = 0; k < 3; ++k) {
          const RenderVertex& v = call.vertices[i + k];
          corners[k] = {v.position.x, v.position.y, v.uv.x, v.uv.y, v.color.r, v.color.g, v.color.b, v.color.a};
        }
        raster::Triangle(target, all, &picture, corners, call.blend, true);
      }
      continue;
    }
    const QuadDraw& q = call.quad;
    raster::Picture picture;
    if (q.texture) picture = PictureOf(*q.texture, texels);
    raster::Blit(target, all, q.texture ? &picture : nullptr, q.source, q.destination, q.color, q.blend, q.flipX, q.flipY,
                 q.texture && q.texture->wrap() == TextureWrap::Repeat, q.gradient ? q.corners : nullptr);
  }
  return pixels;
}

std::vector<uint32_t> DrawnByBackend(SdlBackend& backend, const std::vector<Call>& calls, Color32 clear) {
  backend.BeginFrame();
  backend.Clear(clear.ToColor());
  for (const Call& call : calls) {
    if (call.mesh) backend.DrawTriangles(call.texture, call.vertices, {}, call.blend);
    else backend.DrawQuad(call.quad);
  }
  backend.EndFrame();
  Image image = backend.ReadPixels();
  std::vector<uint32_t> pixels;
  for (const Color32& p : image.pixels) pixels.push_back(0xFF000000u | uint32_t{p.r} << 16 | uint32_t{p.g} << 8 | p.b);
  return pixels;
}

TEST(HiddenRowsTest, WhatOpaqueLayersHideIsLeftOutWithoutAPixelChanging) {
  const auto sky = Plain(8, 8, 255, 3), hills = Hills(255), faintHills = Hills(254), trees = Plain(5, 7, 200, 50);
  const auto ground = Plain(16, 16, 255, 90), holedGround = Plain(4, 4, 255, 20), squeezed = Plain(24, 40, 180, 7);
  {
    std::vector<Color32> pixels = holedGround->GetPixels32();
    pixels[5].a = 0;  // one transparent texel: the mesh hides nothing
    holedGround->SetPixels32(pixels);
    holedGround->Apply();
  }
  const Rect whole{-2.5f, -1.5f, kWidth + 5.0f, kHeight + 3.0f};
  auto backdrop = [&](const Texture* layer, Color tint) {
    std::vector<Call> calls;
    Call skyCall = Quad(sky.get(), whole, {1, 1, 1, 1});
    skyCall.quad.gradient = true;
    skyCall.quad.corners[2] = skyCall.quad.corners[3] = {0.6f, 0.8f, 1, 1};
    calls.push_back(skyCall);
    Call layerCall = Quad(layer, {-3.2f, 1.7f, kWidth + 7.0f, kHeight - 0.4f}, tint);
    layerCall.quad.source = {3.5f, 0, 23, 12};
    layerCall.quad.flipX = true;
    calls.push_back(layerCall);
    calls.push_back(Quad(trees.get(), {-1, 60.5f, kWidth + 2.0f, 71}, {1, 1, 1, 1}));
    calls.push_back(Quad(nullptr, {31.5f, 20, 57, 113}, {0.9f, 0.2f, 0.3f, 0.5f}));  // a veil, not the whole width
    // Squeezed upright, so that each row is drawn once: half transparent, and opaque.
    calls.push_back(Quad(squeezed.get(), {60.5f, 68, 90, 30}, {1, 1, 1, 1}));
    calls.push_back(Quad(ground.get(), {20, 75.5f, 121, 12}, {1, 1, 1, 1}));
    return calls;
  };
  auto over = [&](std::vector<Call> calls, const std::vector<Call>& more) {
    calls.insert(calls.end(), more.begin(), more.end());
    return calls;
  };
  const Call sprite = Quad(trees.get(), {100.5f, 70, 40, 60}, {1, 0.8f, 0.8f, 1});
  struct Case {
    const char* name;
    std::vector<Call> calls;
  } cases[] = {
      {"opaque terrain over the backdrop", over(backdrop(hills.get(), {1, 1, 1, 1}), {Terrain(ground.get(), 1, 95, 0), sprite})},
      {"terrain higher, over the hills' foot", over(backdrop(hills.get(), {1, 0.9f, 0.8f, 1}), {Terrain(ground.get(), 1, 52, 2)})},
      {"a triangle of the terrain a shade transparent", over(backdrop(hills.get(), {1, 1, 1, 1}), {Terrain(ground.get(), 0.99f, 90, 1)})},
      {"terrain with a transparent texel", over(backdrop(hills.get(), {1, 1, 1, 1}), {Terrain(holedGround.get(), 1, 80, 3)})},
      {"hills a shade transparent", over(backdrop(faintHills.get(), {1, 1, 1, 1}), {Terrain(ground.get(), 1, 100, 4)})},
      {"hills under a tint not opaque", over(backdrop(hills.get(), {1, 1, 1, 0.97f}), {})},
      {"a tinted picture drawn opaque over the whole target",
       over(backdrop(hills.get(), {1, 1, 1, 1}), {Quad(hills.get(), whole, {0.5f, 0.7f, 1, 1}, BlendMode::Opaque), sprite})},
  };
  const Color32 clear{20, 40, 60, 255};
  for (int threads : {1, 3}) {
    std::string error;
    auto backend = SdlBackend::CreateOffscreen(kWidth, kHeight, &error, threads);
    ASSERT_TRUE(backend) << error;
    for (const Case& c : cases) {
      // Twice: a pixel left from the frame before would show.
      DrawnByBackend(*backend, {Quad(nullptr, whole, {1, 0, 1, 1})}, clear);
      std::vector<uint32_t> got = DrawnByBackend(*backend, c.calls, clear), want = DrawnPlainly(c.calls, clear);
      ASSERT_EQ(got.size(), want.size());
      int differing = 0, firstAt = -1;
      for (size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i] && differing++ == 0) firstAt = static_cast<int>(i);
      EXPECT_EQ(differing, 0) << c.name << " on " << threads << " threads; first at " << firstAt % kWidth << ", "
                              << firstAt / kWidth;
    }
  }
}

}  // namespace
