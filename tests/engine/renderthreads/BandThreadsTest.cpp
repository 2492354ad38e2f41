// Frames drawn by several threads band by band, over and over: every row of every frame comes out
// of that frame's calls (a band left out, drawn twice over a blend, or read before it is finished
// shows), in the offscreen surface and in a window's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>

#include "engine/render/SdlBackend.h"

using namespace engine;

namespace {

constexpr int kStrip = 5;  // rows of one colour: bands of any height cut across them

Color32 StripColour(int frame, int strip) {
  return {static_cast<uint8_t>(frame * 37 + strip * 11), static_cast<uint8_t>(strip * 5), static_cast<uint8_t>(frame * 3),
          255};
}

Color Of(Color32 c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1}; }

Color32 Texel(int frame) { return {static_cast<uint8_t>(200 - frame), 90, static_cast<uint8_t>(frame), 255}; }

bool DrawsNothing(int frame) { return frame % 7 == 3; }

/// A frame as the game records one: opaque strips across the left half; then a change to
/// `texture`, which makes the calls recorded so far be drawn first, and the texture over the right
/// half; then a half-transparent veil over everything (a band drawn twice would show darker).
/// Every seventh frame draws nothing.
void Record(SdlBackend& backend, Texture& texture, int frame) {
  const float width = static_cast<float>(backend.width()), height = static_cast<float>(backend.height());
  backend.BeginFrame();
  if (!DrawsNothing(frame)) {
    for (int strip = 0; strip * kStrip < backend.height(); ++strip) {
      QuadDraw quad;
      quad.destination = {0, static_cast<float>(strip * kStrip), width / 2, kStrip};
      quad.color = Of(StripColour(frame, strip));
      backend.DrawQuad(quad);
    }
    texture.SetPixel32(0, 0, Texel(frame));
    texture.Apply();
    QuadDraw right;
    right.texture = &texture;
    right.destination = {width / 2, 0, width / 2, height};
    backend.DrawQuad(right);
    QuadDraw veil;
    veil.destination = {0, 0, width, height};
    veil.color = {0, 0, 0, 0.5f};
    backend.DrawQuad(veil);
  }
  backend.EndFrame();
}

/// Pixels of the picture that differ from what the frame shows by more than rounding.
int WrongPixels(const Image& image, int frame) {
  int wrong = 0;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      Color32 want{0, 0, 0, 255};
      if (!DrawsNothing(frame)) {
        Color32 under = x < image.width / 2 ? StripColour(frame, y / kStrip) : Texel(frame);
        want = {static_cast<uint8_t>(under.r / 2), static_cast<uint8_t>(under.g / 2), static_cast<uint8_t>(under.b / 2), 255};
      }
      Color32 got = image.At(x, y);
      wrong += std::abs(got.r - want.r) > 1 || std::abs(got.g - want.g) > 1 || std::abs(got.b - want.b) > 1;
    }
  return wrong;
}

TEST(BandThreadsTest, EveryRowOfEveryFrameComesFromThatFrame) {
  std::string error;
  // 1,001 rows: many bands, the last one short.
  auto backend = SdlBackend::CreateOffscreen(24, 1001, &error, 6);
  ASSERT_TRUE(backend) << error;
  ASSERT_EQ(backend->threads(), 6);
  Texture texture(1, 1);
  for (int frame = 0; frame < 60; ++frame) {
    Record(*backend, texture, frame);
    EXPECT_EQ(WrongPixels(backend->ReadPixels(), frame), 0) << "frame " << frame;
  }
}

TEST(BandThreadsTest, TheWindowGetsEveryRowOfEveryFrame) {
  std::string error;
  auto backend = SdlBackend::CreateWindow("bands", 24, 601, &error, 4);
  if (!backend) GTEST_SKIP() << "no window here: " << error;
  Texture texture(1, 1);
  for (int frame = 0; frame < 60; ++frame) {
    Record(*backend, texture, frame);
    // The window's picture, read back in the frame's layout (as the window system would show it).
    SDL_Surface* screen = SDL_GetWindowSurface(backend->window());
    ASSERT_TRUE(screen);
    Image shown{screen->w, screen->h, std::vector<Color32>(static_cast<size_t>(screen->w) * screen->h)};
    for (int y = 0; y < screen->h; ++y)
      for (int x = 0; x < screen->w; ++x) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<const Uint32*>(screen->pixels)[static_cast<size_t>(y) * screen->pitch / 4 + x], screen->format,
                   &r, &g, &b);
        shown.pixels[static_cast<size_t>(y) * screen->w + x] = {r, g, b, 255};
      }
    EXPECT_EQ(WrongPixels(shown, frame), 0) << "frame " << frame;
    backend->Present();
  }
}

}  // namespace
