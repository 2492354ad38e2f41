// Frames drawn by several threads band by band, over and over: every row of every frame comes out
// of that frame's calls (a band left out, drawn twice over a blend, or read before it is finished
// shows), in the offscreen surface and in a window's.
#include <gtest/gtest.h>

#include <SDL.h>

#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/BackgroundWork.h"
#include "engine/render/SdlBackend.h"
#include "tests/support/TempDir.h"
#include "tests/support/VideoDriver.h"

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

/// Opaque strips of the frame's colours down the backend, `width` pixels wide from the left.
void DrawStrips(SdlBackend& backend, int frame, float width) {
  for (int strip = 0; strip * kStrip < backend.height(); ++strip) {
    QuadDraw quad;
    quad.destination = {0, static_cast<float>(strip * kStrip), width, kStrip};
    quad.color = Of(StripColour(frame, strip));
    backend.DrawQuad(quad);
  }
}

/// A frame as the game records one: opaque strips across the left half; then a change to
/// `texture`, which makes the calls recorded so far be drawn first, and the texture over the right
/// half; then a half-transparent veil over everything (a band drawn twice would show darker).
/// Every seventh frame draws nothing.
void Record(SdlBackend& backend, Texture& texture, int frame) {
  const float width = static_cast<float>(backend.width()), height = static_cast<float>(backend.height());
  backend.BeginFrame();
  if (!DrawsNothing(frame)) {
    DrawStrips(backend, frame, width / 2);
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

// Each thread has a run of bands of its own and draws it frame after frame; another's bands it
// takes over only once its own are drawn (a few at a frame's end, more when a thread is late). A
// whole run changing hands in every frame is a run that no thread calls its own.
TEST(BandThreadsTest, EachThreadDrawsARunOfBandsOfItsOwn) {
  for (int threads : {2, 4}) {
    SCOPED_TRACE(threads);
    std::string error;
    auto backend = SdlBackend::CreateOffscreen(640, 1001, &error, threads);  // 63 bands
    ASSERT_TRUE(backend) << error;
    ASSERT_EQ(backend->threads(), threads);
    // Frames until one keeps every run with its thread, up to many: on a busy machine a late
    // thread has its run taken over frame after frame, and a run that is no thread's always is.
    constexpr int kFrames = 2000;
    std::vector<int> takenOver;
    for (int frame = 0; frame < kFrames && (takenOver.empty() || takenOver.back() >= 63 / threads); ++frame) {
      // One flush a frame, long enough to draw that a thread's wake takes a small part of it.
      backend->BeginFrame();
      DrawStrips(*backend, frame, 640);
      for (int veil = 0; veil < 3; ++veil) {
        QuadDraw quad;
        quad.destination = {0, 0, 640, 1001};
        quad.color = {0, 0, 0, 0.1f};
        backend->DrawQuad(quad);
      }
      backend->EndFrame();
      takenOver.push_back(backend->stats().bandsTakenOver);
    }
    std::string seen;
    for (size_t i = 0; i < std::min<size_t>(takenOver.size(), 60); ++i) seen += " " + std::to_string(takenOver[i]);
    EXPECT_LT(*std::min_element(takenOver.begin(), takenOver.end()), 63 / threads)  // the shortest run
        << "bands of 63 drawn by a thread other than the one whose run they are in, frame by frame (the first 60):" << seen;
  }
}

/// How long each of this process's threads has run so far (ns), by thread id.
std::map<pid_t, long long> RunTimes() {
  std::map<pid_t, long long> times;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    long long ran = 0;
    if (std::ifstream(task.path() / "schedstat") >> ran) times[std::stoi(task.path().filename())] = ran;
  }
  return times;
}

// The threads started since `before` was taken. Counted by id, not by the size of the list: a
// thread joined just before may still be listed then and gone a moment later.
size_t ThreadsSince(const std::map<pid_t, long long>& before) {
  size_t started = 0;
  for (const auto& entry : RunTimes()) started += before.count(entry.first) == 0;
  return started;
}

// A headless run may never draw: its backend starts no thread and makes no surface until a frame
// is drawn or read, and then draws as one made at once.
TEST(BandThreadsTest, AnOffscreenBackendStartsItsThreadsWithItsFirstFrame) {
  std::thread([] {}).join();  // a thread checker starts its own thread with the first one made
  const std::map<pid_t, long long> before = RunTimes();
  std::string error;
  auto unread = SdlBackend::CreateOffscreen(24, 1001, &error, 4);
  ASSERT_TRUE(unread) << error;
  EXPECT_EQ(unread->threads(), 4);
  EXPECT_EQ(ThreadsSince(before), 0u);
  Image black = unread->ReadPixels();  // nothing drawn: the frame is black
  ASSERT_EQ(black.width, 24);
  ASSERT_EQ(black.height, 1001);
  EXPECT_EQ(WrongPixels(black, 3), 0);  // a frame that draws nothing
  EXPECT_EQ(ThreadsSince(before), 3u);
  auto drawn = SdlBackend::CreateOffscreen(24, 1001, &error, 4);
  ASSERT_TRUE(drawn) << error;
  Texture texture(1, 1);
  for (int frame = 1; frame < 4; ++frame) {
    Record(*drawn, texture, frame);
    EXPECT_EQ(WrongPixels(drawn->ReadPixels(), frame), 0) << "frame " << frame;
  }
  EXPECT_EQ(ThreadsSince(before), 6u);
}

// Each frame wakes every sleeping drawing thread, not only the first (they sleep between frames,
// as between a window's).
TEST(BandThreadsTest, EveryDrawingThreadIsWokenForEachFrame) {
  std::thread([] {}).join();  // a thread checker starts its own thread with the first one made
  const std::map<pid_t, long long> before = RunTimes();
  std::string error;
  auto backend = SdlBackend::CreateOffscreen(64, 1001, &error, 4);
  ASSERT_TRUE(backend) << error;
  backend->ReadPixels();  // the threads start with the first frame drawn or read
  std::vector<pid_t> workers;
  for (const auto& entry : RunTimes())
    if (!before.count(entry.first)) workers.push_back(entry.first);
  ASSERT_EQ(workers.size(), 3u);
  auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };  // the threads asleep again
  settle();
  std::map<pid_t, long long> last = RunTimes();
  constexpr int kFrames = 30;
  int everyOneWoke = 0;
  for (int frame = 0; frame < kFrames; ++frame) {
    // One flush a frame: a frame of strips alone.
    backend->BeginFrame();
    DrawStrips(*backend, frame, 64);
    backend->EndFrame();
    settle();
    const std::map<pid_t, long long> now = RunTimes();
    everyOneWoke += std::all_of(workers.begin(), workers.end(), [&](pid_t id) { return now.at(id) > last.at(id); });
    last = now;
  }
  // A thread woken late by a busy machine may miss a frame or two.
  EXPECT_GE(everyOneWoke, kFrames / 2) << "all " << workers.size() << " drawing threads ran in only " << everyOneWoke
                                       << " of " << kFrames << " frames: a frame's wake does not reach every sleeping thread";
}

/// A surface's picture in the frame's layout (as the window system would show it).
Image Pixels(SDL_Surface* surface) {
  Image shown{surface->w, surface->h, std::vector<Color32>(static_cast<size_t>(surface->w) * surface->h)};
  for (int y = 0; y < surface->h; ++y)
    for (int x = 0; x < surface->w; ++x) {
      Uint8 r, g, b;
      const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
      SDL_GetRGB(reinterpret_cast<const Uint32*>(row)[x], surface->format, &r, &g, &b);
      shown.pixels[static_cast<size_t>(y) * surface->w + x] = {r, g, b, 255};
    }
  return shown;
}

// As the app runs a window: each frame's picture is presented when the next frame is due, and the
// next frame is drawn while it goes out (its bands wait, or go into the window at once once the
// window system is done), or after it, straight into the window. SDL's dummy window writes out
// each picture it is given: each shows its frame whole, in order, none left out.
TEST(BandThreadsTest, TheWindowShowsEveryFrameInOrder) {
  TempDir pictures;
  const auto here = std::filesystem::current_path();
  std::filesystem::current_path(pictures.path());
  // The dummy driver is asked for by name: on any other the test would see no saved pictures.
  testing_support::VideoDriver driver("dummy");
  setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
  std::string error;
  auto backend = SdlBackend::CreateWindow("bands", 160, 601, &error, 4);
  const bool dummy = backend && std::string(SDL_GetCurrentVideoDriver()) == "dummy";
  // The frames below are drawn into the pixels made on another thread while the video started.
  if (backend) {
    EXPECT_TRUE(backend->framesMadeAhead());
  }
  Texture texture(1, 1);
  constexpr int kFrames = 60;
  int inWindow = 0;
  for (int frame = 0; backend && frame < kFrames; ++frame) {
    backend->Present();  // frame - 1
    // Every third frame starts once that picture is out, and is drawn straight into the window.
    if (frame % 3 == 0) backend->lastPresented();
    Record(*backend, texture, frame);
    inWindow += backend->stats().drawnInWindow;
    EXPECT_EQ(WrongPixels(backend->ReadPixels(), frame), 0) << "frame " << frame;
  }
  EXPECT_GE(inWindow, kFrames / 3);
  // The last two frames finished without a present between them: the later one goes out; a
  // present with no frame finished since gives the window system nothing.
  if (backend) {
    Record(*backend, texture, kFrames);
    backend->Present();
    backend->Present();
    backend->lastPresented();
    EXPECT_EQ(WrongPixels(Pixels(SDL_GetWindowSurface(backend->window())), kFrames), 0);
  }
  backend.reset();
  unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
  std::filesystem::current_path(here);
  ASSERT_TRUE(dummy) << "no window of SDL's dummy driver: " << error;
  std::vector<std::filesystem::path> saved;
  for (const auto& entry : std::filesystem::directory_iterator(pictures.path())) saved.push_back(entry.path());
  std::sort(saved.begin(), saved.end());  // numbered in the order they were presented
  ASSERT_EQ(saved.size(), static_cast<size_t>(kFrames));
  for (int k = 0; k < kFrames; ++k) {
    SDL_Surface* loaded = SDL_LoadBMP(saved[static_cast<size_t>(k)].c_str());
    ASSERT_TRUE(loaded) << SDL_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_TRUE(picture) << SDL_GetError();
    EXPECT_EQ(WrongPixels(Pixels(picture), k < kFrames - 1 ? k : kFrames), 0) << "picture " << k;
    SDL_FreeSurface(picture);
  }
}

// A particle system's spots are recorded on the frame's thread and worked out by the threads that
// draw their bands, each in rows of its own: frame after frame, the picture is the spots drawn one
// by one as quads (by one thread).
TEST(BandThreadsTest, SpotsAreWorkedOutByTheThreadsThatDrawTheirBands) {
  std::string error;
  auto threaded = SdlBackend::CreateOffscreen(211, 407, &error, 6);
  auto alone = SdlBackend::CreateOffscreen(211, 407, &error, 1);
  ASSERT_TRUE(threaded && alone) << error;
  Texture texture(3, 3);
  for (int frame = 0; frame < 40; ++frame) {
    std::vector<QuadSpot> spots;
    for (int i = 0; i < 120; ++i)
      spots.push_back({{static_cast<float>((i * 37 + frame * 5) % 230) - 10, static_cast<float>((i * 53 + frame * 7) % 420) - 6,
                        9.0f + i % 23, 7.0f + i % 31},
                       {1, 0.5f + (i % 5) * 0.1f, 0.8f, 0.3f + (i % 7) * 0.1f}});
    texture.SetPixel32(1, 1, Texel(frame));
    texture.Apply();
    threaded->BeginFrame();
    threaded->DrawQuads(&texture, {}, spots, BlendMode::Alpha);
    threaded->EndFrame();
    alone->BeginFrame();
    for (const QuadSpot& spot : spots) {
      QuadDraw quad;
      quad.texture = &texture;
      quad.destination = spot.destination;
      quad.color = spot.color;
      alone->DrawQuad(quad);
    }
    alone->EndFrame();
    const Image got = threaded->ReadPixels(), want = alone->ReadPixels();
    ASSERT_EQ(got.pixels.size(), want.pixels.size());
    int differ = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i)
      differ += got.pixels[i].r != want.pixels[i].r || got.pixels[i].g != want.pixels[i].g || got.pixels[i].b != want.pixels[i].b;
    EXPECT_EQ(differ, 0) << "frame " << frame;
  }
}

// Until the window has its first picture, the background work that can wait is held back (the
// launch's first frame has the cores); the presenting thread lets it go once the picture is out,
// and a window closed before it showed anything lets it go too.
TEST(BandThreadsTest, WorkThatCanWaitWaitsForTheWindowsFirstPicture) {
  testing_support::VideoDriver dummy("dummy");
  auto took = [](std::thread::id& on) {
    return [&on] {
      on = std::this_thread::get_id();
      return 1;
    };
  };
  auto waitFor = [](const Background<int>& job) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!job.ready() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    return job.ready();
  };
  std::string error;
  std::thread::id shownOn, closedOn;
  auto backend = SdlBackend::CreateWindow("held", 160, 120, &error, 1);
  ASSERT_NE(backend, nullptr) << error;
  Background<int> shown(took(shownOn), BackgroundWork::Urgency::CanWait);
  // Idle threads would have taken it by now, were it not held.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(shown.ready());
  Texture texture(1, 1);
  Record(*backend, texture, 0);
  backend->Present();
  backend->lastPresented();
  EXPECT_TRUE(waitFor(shown)) << "the first picture is out: the threads take it";
  EXPECT_NE(shownOn, std::this_thread::get_id());
  backend.reset();

  backend = SdlBackend::CreateWindow("closed", 160, 120, &error, 1);
  ASSERT_NE(backend, nullptr) << error;
  Background<int> closed(took(closedOn), BackgroundWork::Urgency::Last);
  backend.reset();
  EXPECT_TRUE(waitFor(closed)) << "a window closed before its first picture holds nothing back";
  EXPECT_NE(closedOn, std::this_thread::get_id());
}

}  // namespace
