// The rasteriser's loops of their own for common cases against the general loops they stand in
// for: every pixel must come out the same.
#include <gtest/gtest.h>

#include <cstdint>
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
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> texels = Texels(c.width, c.height);
    raster::Picture known{texels.data(), c.width, c.height, true}, unknown{texels.data(), c.width, c.height, false};
    Canvas fast(256, 200), general(256, 200);
    raster::Clip clip{0, 0, 256, 200};
    raster::Triangle(fast.target, clip, &known, c.corners, BlendMode::Alpha, true);
    raster::Triangle(general.target, clip, &unknown, c.corners, BlendMode::Alpha, true);
    size_t differing = 0, drawn = 0;
    for (size_t i = 0; i < fast.pixels.size(); ++i) {
      differing += fast.pixels[i] != general.pixels[i];
      drawn += general.pixels[i] != 0xFF102030u;
    }
    EXPECT_GT(drawn, 1000u) << c.name;
    EXPECT_EQ(differing, 0u) << c.name;
  }
}

}  // namespace
