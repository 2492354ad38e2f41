// The whole road from the first scene to the main menu, driven by the input script that the
// README's headless boot uses, over a copy of the returning player's saves.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "engine/app/InputScript.h"
#include "engine/core/Content.h"
#include "engine/device/Localization.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiText.h"
#include "screens/boot/MainPreloaderScript.h"
#include "screens/boot/MenuModel.h"
#include "screens/boot/MenuView.h"
#include "screens/boot/PostProcessLoader.h"
#include "screens/boot/Preloader.h"
#include "screens/boot/SplashManager.h"
#include "screens/tutorial/ComixView.h"
#include "services/ads/AdsController.h"
#include "services/ads/AdsKesmar.h"
#include "services/ads/DemoAds.h"
#include "services/consent/GDPR_Controller.h"
#include "services/ads/KTRLoadingAdsEngine.h"
#include "services/analytics/LogEventController.h"
#include "services/ads/MainThreadDispatcher.h"
#include "tests/support/ScreensFixture.h"

namespace {

using screens_testing::ScreensTest;

/// A component the scene must hold, by name, and how to find it in the loaded scenes.
struct Placed {
  std::string name;
  std::function<bool(engine::World&)> found;
};

template <class T>
Placed Holds(std::string name) {
  return {std::move(name), [](engine::World& world) { return world.FindObjectOfType<T>(true) != nullptr; }};
}

// Each start-up scene holds the components that its screens and services are placed in; a
// component that sits in no scene never runs in the game.
TEST_F(ScreensTest, EachStartUpSceneHoldsTheComponentsPlacedInIt) {
  const std::vector<std::pair<std::string, std::vector<Placed>>> scenes = {
      {"PreSplash",
       {Holds<MainThreadDispatcher>("MainThreadDispatcher"), Holds<KTR::AdsKesmar>("AdsKesmar"),
        Holds<KTR::AdsController>("AdsController"), Holds<KTR::LogEventController>("LogEventController"),
        Holds<GDPR_Controller>("GDPR_Controller")}},
      {"Splash", {Holds<SplashManager>("SplashManager")}},
      {"MainPreloader", {Holds<MainPreloaderScript>("MainPreloaderScript"), Holds<PostProcessLoader>("PostProcessLoader")}},
      {"Comix", {Holds<ComixView>("ComixView")}},
      {"Menu", {Holds<MenuModel>("MenuModel"), Holds<MenuView>("MenuView")}},
      {"Preloader",
       {Holds<Preloader>("Preloader"), Holds<DemoAds>("DemoAds"), Holds<KTR::KTRLoadingAdsEngine>("KTRLoadingAdsEngine")}},
  };
  for (const auto& [scene, components] : scenes) {
    ResetWorld();
    LoadScene(scene);
    for (const Placed& component : components) EXPECT_TRUE(component.found(world())) << scene << " lacks " << component.name;
  }
}

// The logger runs in the game: the first start stores the install date, so the install-day events
// can come later.
TEST_F(ScreensTest, TheFirstStartStoresTheInstallDate) {
  ASSERT_FALSE(engine::SettingsStore::Current().HasKey("INSTALLDATE"));
  LoadScene("PreSplash");
  RunFrames(1);
  EXPECT_TRUE(engine::SettingsStore::Current().HasKey("INSTALLDATE"));
}

TEST_F(ScreensTest, TheMainMenuSpeaksThePlayersLanguage) {
  auto previous = engine::Localization::Install(
      std::make_shared<engine::DesktopLocalization>(engine::DesktopLocalization::DefaultFolder(), "ja_JP.UTF-8"));
  LoadScene("Locations");
  RunFrames(1);
  engine::SceneObject* heading = world().Find("Heading");
  ASSERT_NE(heading, nullptr);
  EXPECT_EQ(heading->GetComponent<engine::UiText>()->text, "ロケーション");
  ResetWorld();
  engine::Localization::Install(previous);
}

// In test mode (a development build) the loading screen shows the mock loading banner.
TEST_F(ScreensTest, InTestModeTheLoadingScreenShowsTheMockLoadingBanner) {
  KTR::AdsController::Reset();
  KTR::AdsController::TEST = true;
  LoadScene("Preloader");
  RunFrames(1);
  DemoAds* mock = DemoAds::instance();
  ASSERT_NE(mock, nullptr);
  ASSERT_TRUE(mock->_nativeBanner);
  EXPECT_TRUE(mock->_nativeBanner->object().activeInHierarchy());
  EXPECT_EQ(mock->_nativeBanner->anchorMin(), (engine::Vector2{0, 0.5f})) << "the loading screen asks for middle left";
  EXPECT_FALSE(mock->_banner->object().activeSelf());
  KTR::AdsController::Reset();
}

TEST_F(ScreensTest, TheTitleTapOfTheScriptLeadsAReturningPlayerFromPreSplashToLocations) {
  UseSaves("data/returning-player");
  const engine::InputScript* script = PlayScript("tap-title.txt");
  ASSERT_TRUE(script);

  LoadScene("PreSplash");
  // The tap comes when the title is up; the fade, then five seconds of loading screen.
  EXPECT_GT(RunUntilLoaded("Locations", static_cast<int>(script->lastFrame()) + 110 + 5 * 60), 0);
  EXPECT_EQ(loaded(), (std::vector<std::string>{"PreSplash", "Splash", "MainPreloader", "Preloader", "Locations"}));
  StopScript();
}

TEST_F(ScreensTest, ASceneOfTheContentThatDoesNotReadEndsTheRunInsteadOfWaitingOnTheSplash) {
  const auto content = dataDir() / "content";
  std::filesystem::copy(engine::Content::root(), content, std::filesystem::copy_options::recursive);
  const auto preloader = content / "scenes" / "MainPreloader.json";
  std::filesystem::resize_file(preloader, std::filesystem::file_size(preloader) / 2);
  testing_support::ContentSwap swap(content);

  LoadScene("Splash");
  for (int frame = 0; frame < 10 * 60 && world().failure().empty(); ++frame) RunFrames(1);
  EXPECT_NE(world().failure().find("\"MainPreloader\" could not be loaded"), std::string::npos) << world().failure();
  EXPECT_TRUE(world().quitRequested());
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "MainPreloader.json: line"));
}

}  // namespace
