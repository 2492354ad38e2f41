#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <locale.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/BackgroundWork.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlBackend.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestIdentity.h"
#include "tests/support/VideoDriver.h"

using namespace engine;

namespace {

std::variant<AppOptions, CommandLineError> Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "app");
  return ParseCommandLine(testing_support::TestIdentity(), static_cast<int>(args.size()), args.data());
}

/// A headless run of the fixtures' drawing scene into this data folder.
AppOptions DrawingRun(const testing_support::StorageSwap& storage, long long frames) {
  AppOptions options;
  options.headless = true;
  options.frames = frames;
  options.scene = "Drawing";
  options.contentDir = (testing_support::FixturesDir() / "content").string();
  options.dataDir = storage.dataDir().string();
  return options;
}

/// A locale whose decimal mark is a comma, made in `dir` when the system has none installed; empty
/// when there is none to be had.
// glibc keeps the search path of a locale looked up through LOCPATH without freeing it.
struct LocaleLookup {
#if defined(__SANITIZE_ADDRESS__)
  __lsan::ScopedDisabler unchecked;
#endif
};

void SetLocale(const char* name) {
  [[maybe_unused]] LocaleLookup lookup;
  std::setlocale(LC_ALL, name);
}

std::string CommaLocale(const std::filesystem::path& dir) {
  const auto usable = [](const char* name) {
    [[maybe_unused]] LocaleLookup lookup;
    locale_t made = newlocale(LC_ALL_MASK, name, nullptr);
    if (made) freelocale(made);
    return made != nullptr;
  };
  const char* name = "de_DE.UTF-8";
  if (usable(name)) return name;
  const std::string make = "localedef -i de_DE -f UTF-8 '" + (dir / name).string() + "' >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) return {};
  setenv("LOCPATH", dir.c_str(), 1);
  if (usable(name)) return name;
  unsetenv("LOCPATH");
  return {};
}

SdlBackend* Window(World& world) {
  RenderSystem* render = world.GetSystem<RenderSystem>();
  return render ? dynamic_cast<SdlBackend*>(&render->backend()) : nullptr;
}

}  // namespace

TEST(ApplicationTest, TheSeedIsAWholeNumberFromZeroUp) {
  auto none = Parse({"--headless"});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(none));
  EXPECT_FALSE(std::get<AppOptions>(none).seed);
  auto given = Parse({"--seed", "42"});
  ASSERT_TRUE(std::holds_alternative<AppOptions>(given));
  EXPECT_EQ(std::get<AppOptions>(given).seed, 42u);
  for (const char* bad : {"-1", "x", "1.5", ""}) {
    auto error = Parse({"--seed", bad});
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(error)) << bad;
    EXPECT_NE(std::get<CommandLineError>(error).message.find("--seed"), std::string::npos);
  }
}

// The log's first line names the run's seed, so that a window run can be replayed.
TEST(ApplicationTest, TheLogStartsWithTheSeed) {
  for (std::optional<uint64_t> seed : {std::optional<uint64_t>{}, std::optional<uint64_t>{99}}) {
    testing_support::StorageSwap storage;
    testing_support::ContentSwap restoreContent(Content::root());
    Log::Capture log;
    AppOptions options = DrawingRun(storage, 1);
    options.seed = seed;
    EXPECT_EQ(Application::Run(testing_support::TestIdentity(), options), 0);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_EQ(log.Lines().front().text.rfind("seed " + std::to_string(seed.value_or(Random::kHeadlessSeed)) + " ", 0), 0u)
        << log.Lines().front().text;
  }
}

// A tool playing a run works before each frame (input it queues lands in that frame) and can end
// the run from there.
TEST(ApplicationTest, TheFrameHookRunsBeforeEachFrameAndCanEndTheRun) {
  testing_support::StorageSwap storage;
  testing_support::ContentSwap restoreContent(Content::root());
  std::vector<long long> before;
  const auto hook = [&](World& world) {
    before.push_back(world.time().frameCount);
    if (before.size() == 3) world.Quit();
  };
  EXPECT_EQ(Application::Run(testing_support::TestIdentity(), DrawingRun(storage, 100), hook), 0);
  EXPECT_EQ(before, (std::vector<long long>{0, 1, 2}));
}

// In a window the pictures the identity names for the first scene decode while the window opens:
// before the first scene is built they are on their way (a name of no sprite passed over). Headless
// frames are drawn only when asked: the identity is not asked, and nothing decodes ahead.
TEST(ApplicationTest, InAWindowTheFirstScenesSlowPicturesDecodeBeforeItIsBuilt) {
  testing_support::VideoDriver dummy("dummy");
  for (bool headless : {false, true}) {
    testing_support::StorageSwap storage;
    testing_support::ContentSwap restoreContent(Content::root());
    Sprites::Reset();  // not indexed yet, as at a launch
    AppIdentity identity = testing_support::TestIdentity();
    std::vector<std::string> asked;
    identity.firstPictures = [&](const std::string& scene) {
      asked.push_back(scene);
      return std::vector<std::string>{"nothing", "halves"};
    };
    AppOptions options = DrawingRun(storage, 1);
    options.headless = headless;
    std::optional<bool> prefetched;
    const auto hook = [&](World&) {
      if (!prefetched) prefetched = Sprites::Find("halves")->prefetched();
    };
    EXPECT_EQ(Application::Run(identity, options, hook), 0);
    EXPECT_EQ(prefetched, !headless) << (headless ? "headless" : "in a window");
    EXPECT_EQ(asked, headless ? std::vector<std::string>{} : std::vector<std::string>{"Drawing"});
    Sprites::Reset();  // nothing of the test's content left for the next
  }
}

// In a window of a known size the first scene is built and its first frame made on another thread
// while this one opens the window: the first frame's hook runs there, before the backend has the
// window, and the later ones here, with it. The first picture the window shows is that frame as a
// headless run of the same size and seed draws it.
TEST(ApplicationTest, InAWindowTheFirstFrameIsMadeWhileTheWindowOpens) {
  testing_support::VideoDriver dummy("dummy");
  testing_support::StorageSwap storage;
  testing_support::ContentSwap restoreContent(Content::root());
  AppOptions headless = DrawingRun(storage, 1);
  headless.width = 320;
  headless.height = 240;
  headless.seed = 7;
  headless.screenshot = (storage.dataDir() / "first.png").string();
  ASSERT_EQ(Application::Run(testing_support::TestIdentity(), headless), 0);
  auto drawn = Texture::LoadPng(headless.screenshot);
  ASSERT_NE(drawn, nullptr);

  AppOptions window = headless;
  window.headless = false;
  window.windowSizeGiven = true;
  window.screenshot.clear();
  window.frames = 2;
  std::vector<std::thread::id> threads;
  std::vector<bool> windowOpen;
  std::vector<uint32_t> shown;
  const auto hook = [&](World& world) {
    threads.push_back(std::this_thread::get_id());
    SdlBackend* backend = Window(world);
    windowOpen.push_back(backend && backend->window());
    if (world.time().frameCount != 1 || !backend || !backend->window()) return;
    backend->lastPresented();  // the first picture is out
    const SDL_Surface* screen = SDL_GetWindowSurface(backend->window());
    for (int y = 0; screen && y < screen->h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(screen->pixels) + y * screen->pitch);
      shown.insert(shown.end(), row, row + screen->w);
    }
  };
  ASSERT_EQ(Application::Run(testing_support::TestIdentity(), window, hook), 0);
  ASSERT_EQ(threads.size(), 2u);
  EXPECT_NE(threads[0], std::this_thread::get_id()) << "the first frame was made on the window's thread";
  EXPECT_EQ(threads[1], std::this_thread::get_id());
  EXPECT_EQ(windowOpen, (std::vector<bool>{false, true}));
  ASSERT_EQ(shown.size(), size_t(drawn->width()) * size_t(drawn->height()));
  size_t differ = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    const Color32 want = drawn->rows()[i];
    differ += (shown[i] & 0xFFFFFFu) != (uint32_t{want.r} << 16 | uint32_t{want.g} << 8 | want.b);
  }
  EXPECT_EQ(differ, 0u) << "pixels of the first picture unlike the headless frame's";
}

// Every way out of a first frame made beside the opening window joins it and ends as it did
// before: a first scene that does not load (the run fails), a quit asked in the first frame (the
// run ends after it), a window that cannot open (the frames are drawn offscreen), a failure thrown
// in the first frame (it reaches the caller). The work that can wait is held back no longer than
// the first picture, or the window that did not open.
TEST(ApplicationTest, InAWindowEveryWayOutOfTheFirstFrameMadeAheadJoinsIt) {
  struct Case {
    const char* name;
    const char* driver;
    const char* scene;
    bool quitInFirst, throwInFirst;
    int exitCode;
    std::vector<long long> frames;  // whose hook ran
    const char* logged;
  };
  const Case cases[] = {
      {"scene that does not load", "dummy", "Nowhere", false, false, 1, {}, "the first scene \"Nowhere\" could not be loaded"},
      {"quit in the first frame", "dummy", "Drawing", true, false, 0, {0}, nullptr},
      {"no window", "no-such-driver", "Drawing", false, false, 0, {0, 1, 2, 3}, "drawing offscreen: the video subsystem cannot start"},
      {"thrown in the first frame", "dummy", "Drawing", false, true, 0, {0}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::VideoDriver driver(c.driver);
    testing_support::StorageSwap storage;
    testing_support::ContentSwap restoreContent(Content::root());
    Log::Capture log;
    AppOptions options = DrawingRun(storage, 4);
    options.headless = false;
    options.width = 160;
    options.height = 120;
    options.windowSizeGiven = true;
    options.scene = c.scene;
    std::vector<long long> frames;
    std::optional<Background<int>> waiting;
    bool waited = true;
    const auto hook = [&](World& world) {
      frames.push_back(world.time().frameCount);
      if (c.quitInFirst) world.Quit();
      if (c.throwInFirst) throw std::runtime_error("thrown in the first frame");
      // Once the first picture is out (or there is no window), work that can wait is taken.
      if (frames.size() == 2) waiting.emplace([] { return 1; }, BackgroundWork::Urgency::CanWait);
      if (frames.size() == 4) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!waiting->ready() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
        waited = waiting->ready();
      }
    };
    if (c.throwInFirst) {
      EXPECT_THROW(Application::Run(testing_support::TestIdentity(), options, hook), std::runtime_error);
    } else {
      EXPECT_EQ(Application::Run(testing_support::TestIdentity(), options, hook), c.exitCode);
    }
    EXPECT_EQ(frames, c.frames);
    EXPECT_TRUE(waited) << "work that can wait was still held back at the fourth frame";
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    // Nothing is held back once the run is over.
    Background<int> after([] { return 1; }, BackgroundWork::Urgency::CanWait);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!after.ready() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    EXPECT_TRUE(after.ready());
  }
}

// The window system's start may set the process's locale to the desktop's for a while (X11's input
// method does, on the window's thread): the first frame, made meanwhile on another thread, reads
// and writes numbers as the rest of the run does.
TEST(ApplicationTest, InAWindowTheFirstFrameMadeAheadKeepsTheRunsLocale) {
  testing_support::StorageSwap storage;
  const std::string comma = CommaLocale(storage.dataDir());
  if (comma.empty()) GTEST_SKIP() << "no locale with a decimal comma here";
  testing_support::VideoDriver dummy("dummy");
  testing_support::ContentSwap restoreContent(Content::root());
  AppOptions options = DrawingRun(storage, 2);
  options.headless = false;
  options.width = 160;
  options.height = 120;
  options.windowSizeGiven = true;
  std::optional<double> read;
  std::string written;
  const auto hook = [&](World& world) {
    if (world.time().frameCount != 0) return;
    // What the window's thread does meanwhile, here at a known moment.
    SetLocale(comma.c_str());
    read = std::strtod("1.5", nullptr);
    written = std::to_string(1.5);
    SetLocale("C");
  };
  const int code = Application::Run(testing_support::TestIdentity(), options, hook);
  unsetenv("LOCPATH");
  ASSERT_EQ(code, 0);
  EXPECT_EQ(read, 1.5);
  EXPECT_EQ(written, "1.500000");
}
