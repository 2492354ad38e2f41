// Pictures of every kind a PNG file holds come out as the same RGBA pixels (true colour with and
// without alpha, and a palette), and the drawing backend's copy of a texture's pixels is of its
// latest pixels, whether it was made ahead or when asked.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/Texture.h"
#include "tests/support/TempDir.h"

using namespace engine;

namespace {

constexpr int kWidth = 5, kHeight = 3;

Color32 Expected(int x, int y, bool alpha) {
  return {static_cast<uint8_t>(40 * x), static_cast<uint8_t>(60 * y), static_cast<uint8_t>(200 - 10 * x - y),
          static_cast<uint8_t>(alpha ? 255 - 50 * x : 255)};
}

/// The colour type of a PNG file's header (2 true colour, 3 palette, 6 true colour with alpha).
int ColourType(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  char head[26] = {};
  in.read(head, sizeof head);
  return static_cast<unsigned char>(head[25]);
}

}  // namespace

TEST(PngLoadTest, TrueColourWithAndWithoutAlphaAndPalettesLoadAsTheirPixels) {
  TempDir dir;
  struct Case {
    const char* name;
    Uint32 format;
    bool alpha;
    int colourType;
  };
  for (const Case& c : {Case{"rgb", SDL_PIXELFORMAT_RGB24, false, 2}, Case{"rgba", SDL_PIXELFORMAT_RGBA32, true, 6},
                        Case{"palette", SDL_PIXELFORMAT_INDEX8, false, 3}}) {
    SCOPED_TRACE(c.name);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, c.format);
    ASSERT_TRUE(surface);
    if (c.format == SDL_PIXELFORMAT_INDEX8) {
      SDL_Color colours[kWidth * kHeight];
      for (int i = 0; i < kWidth * kHeight; ++i) {
        Color32 e = Expected(i % kWidth, i / kWidth, false);
        colours[i] = {e.r, e.g, e.b, 255};
      }
      SDL_SetPaletteColors(surface->format->palette, colours, 0, kWidth * kHeight);
    }
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Color32 e = Expected(x, y, c.alpha);
        auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        if (c.format == SDL_PIXELFORMAT_INDEX8) {
          row[x] = static_cast<uint8_t>(y * kWidth + x);
        } else {
          Uint32 pixel = SDL_MapRGBA(surface->format, e.r, e.g, e.b, e.a);
          SDL_memcpy(row + x * surface->format->BytesPerPixel, &pixel, surface->format->BytesPerPixel);
        }
      }
    auto file = dir.path() / (std::string(c.name) + ".png");
    ASSERT_EQ(IMG_SavePNG(surface, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
    ASSERT_EQ(ColourType(file), c.colourType);

    std::string error;
    auto texture = Texture::LoadPng(file, &error);
    ASSERT_TRUE(texture) << error;
    ASSERT_EQ(texture->width(), kWidth);
    ASSERT_EQ(texture->height(), kHeight);
    EXPECT_EQ(texture->opaque(), !c.alpha);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        Color32 got = texture->GetPixel32(x, kHeight - 1 - y), want = Expected(x, y, c.alpha);  // rows from the bottom
        EXPECT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b && got.a == want.a)
            << "at " << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " " << int(got.b) << " "
            << int(got.a);
      }
  }
}

TEST(PngLoadTest, AFileThatIsNoPictureIsAnErrorNamingIt) {
  TempDir dir;
  auto file = dir.path() / "broken.png";
  std::ofstream(file) << "not a picture";
  std::string error;
  EXPECT_FALSE(Texture::LoadPng(file, &error));
  EXPECT_NE(error.find("broken.png"), std::string::npos) << error;
}

TEST(TextureTest, TheBackendsRowsAreOfTheLatestPixelsMadeAheadOrNot) {
  Texture texture(2, 2);
  texture.SetPixel32(0, 1, {0x11, 0x22, 0x33, 0x44});  // the top row, left
  texture.SetPixel32(1, 0, {0xAA, 0xBB, 0xCC, 0xFF});  // the bottom row, right
  texture.Apply();
  const std::vector<uint32_t> expected = {0x44112233u, 0, 0, 0xFFAABBCCu};

  std::vector<uint32_t> asked;
  texture.TakeArgbRows(asked);
  EXPECT_EQ(asked, expected);
  texture.MakeArgbRows();
  std::vector<uint32_t> ahead;
  texture.TakeArgbRows(ahead);
  EXPECT_EQ(ahead, expected);
  std::vector<uint32_t> again;
  texture.TakeArgbRows(again);
  EXPECT_EQ(again, expected) << "made anew once the rows made ahead were taken";

  // Rows made ahead of a change are not handed out after it.
  texture.MakeArgbRows();
  texture.SetPixel32(0, 1, {0, 0, 0, 0});
  texture.Apply();
  std::vector<uint32_t> changed;
  texture.TakeArgbRows(changed);
  EXPECT_EQ(changed, (std::vector<uint32_t>{0, 0, 0, 0xFFAABBCCu}));
}
