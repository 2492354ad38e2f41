// The whole road from the first scene to the main menu, driven by the input script that the
// README's headless command uses, over a copy of the returning player's saves.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"
#include "tests/screens/ScreensFixture.h"

namespace {

using screens_testing::ScreensTest;

TEST_F(ScreensTest, TheTitleTapOfTheScriptLeadsAReturningPlayerFromPreSplashToLocations) {
  const auto saves = dataDir() / "returning-player";
  std::filesystem::copy(testing_support::FixturesDir() / "data" / "returning-player", saves);
  engine::SettingsStore::Install(engine::SettingsStore::Open(saves / "settings.db"));
  Reload();

  std::string error;
  auto script = engine::InputScript::Load((testing_support::FixturesDir() / "input" / "tap-title.txt").string(), error);
  ASSERT_TRUE(script) << error;
  engine::InputSystem::Of(world()).SetScript(&*script);

  LoadScene("PreSplash");
  // The tap comes when the title is up; the fade, then five seconds of loading screen.
  EXPECT_GT(RunUntilLoaded("Locations", static_cast<int>(script->lastFrame()) + 110 + 5 * 60), 0);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"PreSplash", "Splash", "MainPreloader", "Preloader", "Locations"}));
  engine::InputSystem::Of(world()).SetScript(nullptr);
}

}  // namespace
