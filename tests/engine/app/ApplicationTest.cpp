#include "engine/app/Application.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Sprite.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestIdentity.h"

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
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string wasDriver = driver ? driver : "";
  setenv("SDL_VIDEODRIVER", "dummy", 1);  // a window of no display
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
  if (driver) setenv("SDL_VIDEODRIVER", wasDriver.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}
