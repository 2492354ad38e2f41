// The rasteriser's loops of their own for common cases against the general loops they stand in
// for: every pixel must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SoftRaster.h"

using namespace engine;

namespace {

struct Canvas {
  std::vector<uint32_t> pixels;
  raster::Target target;
  Canvas(int width, int height) : pixels(static_cast<size_t>(width) * height, 0xFF102030u) {
    target = {pixels.data(), width, width, height};
  }
};

/// Opaque texels that differ from their neighbours in every channel.
std::vector<uint32_t> Texels(int width, int height) {
  std::vector<uint32_t> texels(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      texels[static_cast<size_t>(y) * width + x] =
          0xFF000000u | uint32_t((x * 37 + y * 11) & 255) << 16 | uint32_t((x * 5 + y * 73) & 255) << 8 | uint32_t((x ^ (y * 29)) & 255);
  return texels;
}

// A triangle of a repeating picture whose every pixel is opaque has a loop of its own (texels
// gathered a run at a time, wrapped by a mask where the picture's sides are powers of two); the
// same picture not known to be opaque goes through the general loop, pixel by pixel.
TEST(SoftRasterTest, OpaqueRepeatingTrianglesComeOutAsTheGeneralLoopDrawsThem) {
  struct Case {
    const char* name;
    int width, height;
    raster::Corner corners[3];
  } cases[] = {
      {"powers of two, many repeats", 16, 8, {{3, 2, -2.3f, 1.1f, 1, 1, 1, 1}, {250, 40, 9.7f, 1.4f, 1, 1, 1, 1}, {20, 190, -1.2f, 7.9f, 1, 1, 1, 1}}},
      {"powers of two, tinted", 32, 32, {{0, 0, 0, 0, 0.8f, 0.5f, 0.9f, 1}, {256, 0, 3, 0, 0.8f, 0.5f, 0.9f, 1}, {0, 200, 0, 2.5f, 0.8f, 0.5f, 0.9f, 1}}},
      {"powers of two, right to left", 8, 16, {{250, 10, -3.1f, -2, 1, 1, 1, 1}, {5, 30, 4.4f, 0.3f, 1, 1, 1, 1}, {200, 195, -6, 5.2f, 1, 1, 1, 1}}},
      {"squeezed, steps longer than the picture", 4, 4, {{0, 0, 0, 0, 1, 1, 1, 1}, {200, 3, 317.3f, 5, 1, 1, 1, 1}, {10, 180, 2, 211.9f, 1, 1, 1, 1}}},
      {"sides not powers of two", 12, 5, {{7, 9, 0.4f, -1.5f, 1, 1, 1, 1}, {240, 60, 13.1f, 2.2f, 1, 1, 1, 1}, {30, 170, -4.6f, 9.3f, 1, 1, 1, 1}}},
      {"not powers of two, tinted and squeezed", 6, 10, {{0, 0, 0, 0, 0.3f, 1, 0.6f, 1}, {255, 20, 90.5f, 1, 0.3f, 1, 0.6f, 1}, {0, 199, 1, 60.25f, 0.3f, 1, 0.6f, 1}}},
      {"flat top, beyond the canvas", 16, 16, {{-30, 20, -1, 0.5f, 1, 1, 1, 1}, {300, 20, 5.5f, 0.5f, 1, 1, 1, 1}, {100, 250, 2, 6, 1, 1, 1, 1}}},
      {"flat bottom, tinted", 8, 8, {{120, -10.5f, 1, -1, 0.9f, 0.7f, 0.2f, 1}, {10, 150.5f, -2, 3, 0.9f, 0.7f, 0.2f, 1}, {250.3f, 150.5f, 4, 3.5f, 0.9f, 0.7f, 0.2f, 1}}},
      {"thin sliver", 16, 4, {{10.2f, 3, 0, 0, 1, 1, 1, 1}, {11.7f, 199, 1.5f, 9, 1, 1, 1, 1}, {40.5f, 60.5f, 0.3f, 2.2f, 1, 1, 1, 1}}},
      // Laid square to the view, as the terrain is: each row keeps to one texel row.
      {"square to the view, powers of two", 32, 16, {{-7.5f, 3, -0.3f, 1.7f, 1, 1, 1, 1}, {250, 3, 6.1f, 1.7f, 1, 1, 1, 1}, {-7.5f, 196, -0.3f, 9.4f, 1, 1, 1, 1}}},
      {"square to the view, not powers of two, tinted", 12, 7, {{250.5f, 190, 4.2f, 0.4f, 0.6f, 0.9f, 1, 1}, {2, 190, -3.3f, 0.4f, 0.6f, 0.9f, 1, 1}, {250.5f, 4, 4.2f, 5.6f, 0.6f, 0.9f, 1, 1}}},
      // Rows narrower than the picture: most of them do not wrap, a few do at the left or right.
      {"square to the view, narrow, left to right", 64, 16, {{100.5f, 2, 0.03f, 0.2f, 1, 1, 1, 1}, {160.2f, 2, 0.97f, 0.2f, 1, 1, 1, 1}, {100.5f, 197, -0.02f, 5.3f, 1, 1, 1, 1}}},
      {"square to the view, narrow, right to left", 64, 16, {{100.5f, 197, 1.01f, 0.2f, 1, 1, 1, 1}, {160.2f, 197, 0.05f, 0.2f, 1, 1, 1, 1}, {160.2f, 4, 0.04f, 5.3f, 1, 1, 1, 1}}},
  };
  // The whole canvas, and a clip whose sides cut the triangles at odd places.
  const raster::Clip clips[] = {{0, 0, 256, 200}, {5, 3, 201, 187}};
  for (const Case& c : cases) {
    for (const raster::Clip& clip : clips) {
      std::vector<uint32_t> texels = Texels(c.width, c.height);
      raster::Picture known{texels.data(), c.width, c.height, true}, unknown{texels.data(), c.width, c.height, false};
      Canvas fast(256, 200), general(256, 200);
      raster::Triangle(fast.target, clip, &known, c.corners, BlendMode::Alpha, true);
      raster::Triangle(general.target, clip, &unknown, c.corners, BlendMode::Alpha, true);
      size_t differing = 0, drawn = 0;
      for (size_t i = 0; i < fast.pixels.size(); ++i) {
        differing += fast.pixels[i] != general.pixels[i];
        drawn += general.pixels[i] != 0xFF102030u;
      }
      EXPECT_GT(drawn, 1000u) << c.name;
      EXPECT_EQ(differing, 0u) << c.name << ", clip from " << clip.x0 << ", " << clip.y0;
    }
  }
}

/// Texels of every kind a blend tells apart: transparent, opaque and in between, in runs and alone,
/// and rows all transparent or all opaque.
std::vector<uint32_t> MixedTexels(int width, int height) {
  std::vector<uint32_t> texels = Texels(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint32_t& t = texels[static_cast<size_t>(y) * width + x];
      int kind = y % 4 == 1 ? 0 : y % 4 == 3 ? 4 : (x / 3 + y * 2) % 5;
      uint32_t alpha = kind < 2 ? 0u : kind == 2 ? 255u : kind == 3 ? 128u + uint32_t((x * 7) & 127) : 255u;
      t = (t & 0xFFFFFFu) | alpha << 24;
    }
  return texels;
}

struct RectCase {
  const char* name;
  int width, height;  // of the picture
  bool mixed;         // transparent and half-transparent texels, not an opaque picture
  Rect source, destination;
  Color tint;
  BlendMode blend;
  bool flipX, flipY, repeat;
  bool gradient;
  Color corners[4];
};

const Color kWhite{1, 1, 1, 1};

// Stretched and squeezed, wrapping and held at the edges, clipped, of odd sizes, tinted plainly and
// by corners, and every blend: what the backdrop layers, sprites and widgets draw.
const RectCase kRectCases[] = {
    {"repeating backdrop, stretched, scrolled", 13, 7, true, {-4.3f, 0, 9.7f, 7}, {-2.5f, 3.2f, 103.1f, 55.6f},
     {1, 0.9f, 0.8f, 1}, BlendMode::Alpha, false, false, true, true,
     {{1, 0.9f, 0.9f, 1}, {1, 0.9f, 0.9f, 1}, {0.8f, 0.8f, 1, 1}, {0.8f, 0.8f, 1, 1}}},
    {"opaque repeating sky, vertical gradient", 16, 9, false, {5.5f, 0, 11, 9}, {0, 0, 97, 61}, kWhite,
     BlendMode::Alpha, false, false, true, true,
     {{1, 0.9f, 0.9f, 1}, {1, 0.9f, 0.9f, 1}, {0.6f, 0.8f, 1, 1}, {0.6f, 0.8f, 1, 1}}},
    {"stretched across, two or three pixels a texel", 40, 7, true, {-5.3f, 0, 40, 7}, {-2.5f, 3.2f, 103.1f, 55.6f},
     {1, 0.9f, 0.8f, 1}, BlendMode::Alpha, false, false, true, true,
     {{1, 0.9f, 0.9f, 1}, {1, 0.9f, 0.9f, 1}, {0.8f, 0.8f, 1, 1}, {0.8f, 0.8f, 1, 1}}},
    {"opaque, held, a texel one to four pixels", 31, 9, false, {0, 0, 31, 9}, {1.5f, -3, 90.7f, 70}, kWhite,
     BlendMode::Alpha, false, false, false, false, {}},
    {"squeezed, many wraps", 5, 3, true, {-17, -2, 61, 9}, {3.7f, 1.2f, 40.3f, 30.5f}, {0.7f, 1, 0.5f, 0.8f},
     BlendMode::Alpha, false, false, true, false, {}},
    {"flipped both ways, held at the edges", 11, 6, true, {-2, 1.5f, 14, 7}, {10.2f, -5, 70, 50}, {1, 0.6f, 0.9f, 1},
     BlendMode::Alpha, true, true, false, false, {}},
    {"opaque blend of a transparent picture, half tint", 7, 7, true, {0, 0, 7, 7}, {-8, 20.5f, 45, 33},
     {0.5f, 0.5f, 1, 0.6f}, BlendMode::Opaque, false, true, false, false, {}},
    {"untinted opaque picture, one to one", 9, 9, false, {0, 0, 9, 9}, {40, 40, 9, 9}, kWhite, BlendMode::Opaque,
     false, false, false, false, {}},
    {"untinted sprite, one to one, odd width", 9, 5, true, {0, 0, 9, 5}, {88.5f, 55.5f, 9, 5}, kWhite, BlendMode::Alpha,
     false, false, false, false, {}},
    {"corners varying along the row", 10, 4, true, {0, 0, 10, 4}, {5, 5, 77, 41}, kWhite, BlendMode::Alpha, false,
     false, true, true, {{1, 0, 0, 1}, {0, 1, 0, 0.5f}, {0, 0, 1, 1}, {1, 1, 1, 0}}},
    {"added", 6, 6, true, {1, 1, 4, 4}, {0, 10, 97, 20}, {1, 0.5f, 0.25f, 0.7f}, BlendMode::Additive, false, false,
     true, false, {}},
    {"colour only, faded", 0, 0, false, {}, {20.5f, 7.5f, 31, 40}, {0.2f, 0.9f, 0.4f, 0.45f}, BlendMode::Alpha, false,
     false, false, false, {}},
};

/// A canvas whose pixels all differ, so that a blend shows what lay under it.
Canvas Backdrop() {
  Canvas canvas(97, 61);
  for (size_t i = 0; i < canvas.pixels.size(); ++i) canvas.pixels[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  return canvas;
}

/// FNV-1a of the pixels, on from `hash`.
uint64_t Hash(const std::vector<uint32_t>& pixels, uint64_t hash) {
  for (uint32_t p : pixels) hash = (hash ^ p) * 1099511628211ull;
  return hash;
}

struct CaseCanvas {
  std::vector<uint32_t> texels;
  raster::Picture picture;
  Canvas canvas = Backdrop();
  raster::Clip clip{2, 1, 95, 60};
  explicit CaseCanvas(const RectCase& c)
      : texels(c.width ? (c.mixed ? MixedTexels(c.width, c.height) : Texels(c.width, c.height)) : std::vector<uint32_t>{}),
        picture{texels.data(), c.width, c.height, !c.mixed} {}
  const raster::Picture* pictureOrNone() const { return texels.empty() ? nullptr : &picture; }
};

// A rectangle worked out once and drawn band by band, in bands of any height, writes what it
// writes drawn whole; so does another drawn band by band between its bands, as a frame's layers are.
TEST(SoftRasterTest, RectanglesComeOutTheSameDrawnWholeOrBandByBand) {
  const size_t count = std::size(kRectCases);
  for (size_t i = 0; i < count; ++i) {
    const RectCase& c = kRectCases[i];
    const RectCase& other = kRectCases[(i + 1) % count];
    auto whole = [](const RectCase& r) {
      CaseCanvas drawn(r);
      raster::Blit(drawn.canvas.target, drawn.clip, drawn.pictureOrNone(), r.source, r.destination, r.tint, r.blend,
                   r.flipX, r.flipY, r.repeat, r.gradient ? r.corners : nullptr);
      return drawn.canvas.pixels;
    };
    const std::vector<uint32_t> wholeC = whole(c), wholeOther = whole(other);
    EXPECT_NE(wholeC, Backdrop().pixels) << c.name;
    for (int band : {1, 5, 16}) {
      CaseCanvas banded(c), bandedOther(other);
      raster::BlitColumns columns;
      raster::PreparedBlit prepared, preparedOther;
      ASSERT_TRUE(raster::PrepareBlit(banded.canvas.target, banded.clip, banded.pictureOrNone(), c.source, c.destination,
                                      c.tint, c.blend, c.flipX, c.flipY, c.repeat, c.gradient ? c.corners : nullptr,
                                      columns, prepared))
          << c.name;
      ASSERT_TRUE(raster::PrepareBlit(bandedOther.canvas.target, bandedOther.clip, bandedOther.pictureOrNone(),
                                      other.source, other.destination, other.tint, other.blend, other.flipX, other.flipY,
                                      other.repeat, other.gradient ? other.corners : nullptr, columns, preparedOther));
      for (int y = 0; y < 61; y += band) {
        raster::Draw(banded.canvas.target, prepared, columns, y, y + band);
        raster::Draw(bandedOther.canvas.target, preparedOther, columns, y, y + band);
      }
      EXPECT_EQ(wholeC, banded.canvas.pixels) << c.name << ", bands of " << band;
      EXPECT_EQ(wholeOther, bandedOther.canvas.pixels) << other.name << " between, bands of " << band;
    }
  }
}

// Every rectangle comes out pixel for pixel as the rasteriser has always drawn it (the game's
// pictures must not move by a shade): a fingerprint of all the cases above, each drawn alone.
TEST(SoftRasterTest, RectanglesComeOutAsTheyAlwaysHave) {
  uint64_t hash = 14695981039346656037ull;
  std::string each;
  for (const RectCase& c : kRectCases) {
    CaseCanvas drawn(c);
    raster::Blit(drawn.canvas.target, drawn.clip, drawn.pictureOrNone(), c.source, c.destination, c.tint, c.blend,
                 c.flipX, c.flipY, c.repeat, c.gradient ? c.corners : nullptr);
    hash = Hash(drawn.canvas.pixels, hash);
    each += std::to_string(Hash(drawn.canvas.pixels, 14695981039346656037ull) % 100000) + " ";
  }
  EXPECT_EQ(hash, 11482769117347417086ull) << each;
}


/// Two triangles of a rectangle turned by `degrees` about its centre, as a turned sprite is drawn:
/// texture coordinates from (u0, v0) at its top left to (u1, v1) at its bottom right.
struct Turned {
  const char* name;
  int width, height;  // of the picture
  bool mixed;
  float cx, cy, w, h, degrees;
  float u0, v0, u1, v1;
  Color tint;
  BlendMode blend;
};

const Turned kTurnedCases[] = {
    {"car, slightly turned", 32, 16, true, 48, 30, 60, 23, 7, 0, 0, 1, 1, kWhite, BlendMode::Alpha},
    {"flipped both ways, tinted", 13, 9, true, 40.5f, 33.2f, 41, 37, -33, 1, 1, 0, 0, {0.9f, 0.4f, 0.7f, 1}, BlendMode::Alpha},
    {"half transparent tint", 16, 16, true, 50, 25, 70, 30, 151, 0, 0, 1, 1, {1, 1, 1, 0.55f}, BlendMode::Alpha},
    {"held beyond its edges", 7, 5, true, 30, 40, 50, 26, 64, -0.3f, -0.2f, 1.4f, 1.25f, {1, 0.8f, 0.9f, 1}, BlendMode::Alpha},
    {"squeezed, a texel a pixel and more", 64, 40, true, 60, 20, 21, 13, 200, 0, 0, 1, 1, kWhite, BlendMode::Alpha},
    {"cut by the canvas and the clip", 12, 12, true, 3, 58, 44, 40, 20, 0, 0, 1, 1, kWhite, BlendMode::Alpha},
    {"opaque picture drawn opaque", 9, 11, false, 70, 35, 33, 52, -80, 0, 1, 1, 0, {0.6f, 1, 0.8f, 1}, BlendMode::Opaque},
    {"transparent texels drawn opaque", 10, 6, true, 45, 30, 80, 17, 3, 0, 0, 1, 1, kWhite, BlendMode::Opaque},
    {"thin and long", 8, 4, true, 48, 30, 110, 3.3f, 29, 0, 0, 1, 1, kWhite, BlendMode::Alpha},
};

/// The turned rectangle's two triangles, each worked out once and drawn in bands of `band` rows.
void DrawTurned(const Turned& c, const raster::Target& target, const raster::Clip& clip, const raster::Picture& picture,
                int band, bool repeat = false) {
  const float cs = std::cos(c.degrees * 3.14159265f / 180), sn = std::sin(c.degrees * 3.14159265f / 180);
  raster::Corner k[4];
  const float dx[4] = {-0.5f, 0.5f, 0.5f, -0.5f}, dy[4] = {-0.5f, -0.5f, 0.5f, 0.5f};
  const float us[4] = {c.u0, c.u1, c.u1, c.u0}, vs[4] = {c.v0, c.v0, c.v1, c.v1};
  for (int i = 0; i < 4; ++i) {
    const float ox = dx[i] * c.w, oy = dy[i] * c.h;
    k[i] = {c.cx + ox * cs - oy * sn, c.cy + ox * sn + oy * cs, us[i], vs[i], c.tint.r, c.tint.g, c.tint.b, c.tint.a};
  }
  const raster::Corner halves[2][3] = {{k[0], k[1], k[2]}, {k[2], k[3], k[0]}};
  for (const auto& corners : halves) {
    raster::PreparedTriangle triangle;
    if (!raster::Prepare(target, clip, &picture, corners, c.blend, repeat, triangle)) continue;
    for (int y = 0; y < target.height; y += band) raster::Draw(target, triangle, y, y + band);
  }
}

/// A fingerprint of the cases, each drawn whole; drawn band by band, each must come out the same,
/// and each must change enough of the backdrop. `each` gets the last digits of every case's own.
uint64_t DrawnFingerprint(std::span<const Turned> cases, bool repeat, std::string& each) {
  uint64_t hash = 14695981039346656037ull;
  for (const Turned& c : cases) {
    std::vector<uint32_t> texels = c.mixed ? MixedTexels(c.width, c.height) : Texels(c.width, c.height);
    const raster::Picture picture{texels.data(), c.width, c.height, !c.mixed};
    Canvas whole = Backdrop();
    const raster::Clip clip{2, 1, 95, 60};
    DrawTurned(c, whole.target, clip, picture, whole.target.height, repeat);
    for (int band : {1, 5, 16}) {
      Canvas banded = Backdrop();
      DrawTurned(c, banded.target, clip, picture, band, repeat);
      EXPECT_EQ(whole.pixels, banded.pixels) << c.name << ", bands of " << band;
    }
    size_t changed = 0;
    const Canvas before = Backdrop();
    for (size_t i = 0; i < whole.pixels.size(); ++i) changed += whole.pixels[i] != before.pixels[i];
    EXPECT_GT(changed, 100u) << c.name;
    hash = Hash(whole.pixels, hash);
    each += std::to_string(Hash(whole.pixels, 14695981039346656037ull) % 100000) + " ";
  }
  return hash;
}

// Turned sprites (two triangles of a picture held at its edges, in one tint) come out pixel for
// pixel as the rasteriser has always drawn them, whole or band by band.
TEST(SoftRasterTest, TurnedPicturesComeOutAsTheyAlwaysHave) {
  std::string each;
  EXPECT_EQ(DrawnFingerprint(kTurnedCases, false, each), 16714413606936156743ull) << each;
}

// Meshes of a repeating picture with transparent texels (the backdrop's decoration strips, drawn
// once across their mesh; the HUD's plates): rows that stay inside the picture and rows that wrap
// at either side, in one row or between rows, come out pixel for pixel as they always have.
const Turned kRepeatingCases[] = {
    {"once across, square to the view", 32, 16, true, 48, 30, 80, 40, 0, 0, 0, 1, 1, kWhite, BlendMode::Alpha},
    {"once across, tinted, half transparent", 16, 16, true, 48, 30, 71, 43, 0, 0, 0, 1, 1, {0.7f, 0.9f, 0.5f, 0.6f}, BlendMode::Alpha},
    {"once across, a whole picture further on", 13, 9, true, 47.5f, 30.5f, 66, 37, 0, 2, -3, 3, -2, kWhite, BlendMode::Alpha},
    {"once across, right to left", 16, 8, true, 50, 28, 77, 41, 0, 1, 0, 0, 1, {1, 0.8f, 0.9f, 1}, BlendMode::Alpha},
    {"part of the picture, inside it", 64, 32, true, 40, 35, 50, 30, 0, 0.2f, 0.1f, 0.7f, 0.8f, kWhite, BlendMode::Alpha},
    {"a texel on, the last pixel of each row wrapped", 16, 8, true, 18, 30, 16, 40, 0, 0.03125f, 0, 1.03125f, 1, kWhite, BlendMode::Alpha},
    {"wrapping in its rows", 12, 10, true, 48, 30, 90, 50, 0, -0.45f, 0, 1.6f, 1, kWhite, BlendMode::Alpha},
    {"wrapping between rows", 16, 8, true, 48, 30, 60, 55, 0, 0, -0.7f, 1, 2.2f, kWhite, BlendMode::Alpha},
    {"turned, wrapping along its rows", 16, 16, true, 50, 30, 60, 40, 23, 0, 0, 2, 1.5f, kWhite, BlendMode::Alpha},
    {"squeezed, many pictures a row", 8, 4, true, 48, 30, 90, 20, 0, 0, 0, 37.3f, 3, kWhite, BlendMode::Alpha},
    {"transparent texels drawn opaque", 10, 6, true, 45, 30, 80, 40, 0, 0, 0, 1, 1, {0.6f, 1, 0.8f, 1}, BlendMode::Opaque},
    {"cut by the canvas and the clip", 12, 12, true, 3, 58, 44, 40, 0, 0, 0, 1, 1, kWhite, BlendMode::Alpha},
};

TEST(SoftRasterTest, RepeatingPicturesOfTransparentTexelsComeOutAsTheyAlwaysHave) {
  std::string each;
  EXPECT_EQ(DrawnFingerprint(kRepeatingCases, true, each), 16165124957923770100ull) << each;
}

}  // namespace

namespace {

// A picture whose rows of transparent texels are known leaves those rows out where a row of pixels
// runs along one texel row: every pixel comes out as when they are drawn, turned or square to the
// view, held or repeating, in every blend (drawn opaque, transparent texels show).
TEST(SoftRasterTest, RowsOfTransparentTexelsLeftOutComeOutAsDrawn) {
  std::vector<std::pair<Turned, bool>> cases;
  for (const Turned& c : kTurnedCases) cases.emplace_back(c, false);
  for (const Turned& c : kRepeatingCases) cases.emplace_back(c, true);
  cases.push_back({{"square, transparent texels drawn opaque", 10, 6, true, 45, 30, 80, 40, 0, 0, 0, 1, 1, kWhite,
                    BlendMode::Opaque},
                   false});
  for (auto [c, repeat] : cases) {
    for (BlendMode blend : {c.blend, BlendMode::Additive}) {
      c.blend = blend;
      std::vector<uint32_t> texels = MixedTexels(c.width, c.height);
      std::vector<uint8_t> clear(static_cast<size_t>(c.height));
      size_t clearRows = 0;
      for (int y = 0; y < c.height; ++y) {
        const uint32_t* row = texels.data() + static_cast<size_t>(y) * c.width;
        clear[static_cast<size_t>(y)] = std::all_of(row, row + c.width, [](uint32_t t) { return t < 0x01000000u; });
        clearRows += clear[static_cast<size_t>(y)];
      }
      ASSERT_GT(clearRows, 0u) << c.name;
      const raster::Picture drawn{texels.data(), c.width, c.height, false};
      const raster::Picture knowing{texels.data(), c.width, c.height, false, nullptr, clear.data()};
      Canvas all = Backdrop(), leftOut = Backdrop();
      const raster::Clip clip{2, 1, 95, 60};
      DrawTurned(c, all.target, clip, drawn, 7, repeat);
      DrawTurned(c, leftOut.target, clip, knowing, 7, repeat);
      EXPECT_EQ(all.pixels, leftOut.pixels) << c.name << ", blend " << static_cast<int>(blend);
    }
  }
}

}  // namespace
