// A launch in a window as the app runs it: the first scene is built and its first frame drawn on a
// thread of its own while the app's thread starts SDL's video and opens the window, the drawing
// threads share the frame's rows, the background threads index the content and decode the
// pictures (some named ahead of the build), and the later frames go to the window from the app's
// thread. The ThreadSanitizer preset runs it, so anything of the world or of the window backend
// touched across the hand-over without the join between shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Content.h"
#include "engine/render/Sprite.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TestIdentity.h"
#include "tests/support/VideoDriver.h"

using namespace engine;

TEST(LaunchThreadsTest, TheFirstFrameMadeWhileTheWindowOpensMeetsTheWindowsThreads) {
  testing_support::VideoDriver dummy("dummy");
  testing_support::StorageSwap storage;
  testing_support::ContentSwap restoreContent(Content::root());
  Sprites::Reset();  // not indexed yet, as at a launch
  AppIdentity identity = testing_support::TestIdentity();
  identity.firstPictures = [](const std::string&) { return std::vector<std::string>{"Cars/body_1.0"}; };
  AppOptions options;
  options.frames = 4;
  options.scene = "Launch";  // a camera's mesh, sprite and particles; a canvas's picture and text
  options.contentDir = (testing_support::FixturesDir() / "content").string();
  options.dataDir = storage.dataDir().string();
  options.width = 1280;  // tall enough for the drawing threads to share the rows
  options.height = 720;
  options.windowSizeGiven = true;
  options.seed = 3;
  std::vector<std::thread::id> threads;
  const auto hook = [&](World&) { threads.push_back(std::this_thread::get_id()); };
  EXPECT_EQ(Application::Run(identity, options, hook), 0);
  ASSERT_EQ(threads.size(), 4u);
  EXPECT_NE(threads[0], std::this_thread::get_id());
  for (size_t k = 1; k < threads.size(); ++k) EXPECT_EQ(threads[k], std::this_thread::get_id()) << k;
  Sprites::Reset();
}
