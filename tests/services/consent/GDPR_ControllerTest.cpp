/*
 * Runs the consent scene in a headless world, with a local HTTP server giving the country and a
 * fake device recording the ad consent. The region check waits on a real request, so tests that
 * depend on its answer run frames until the scene changes or the window opens. From there the
 * answer is followed into the settings, the device's metadata and the choice of the next scene.
 * Progress, device and lookup address are process-wide, which is why the fixture swaps them in and
 * puts them back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "core/progress/ProgressManager.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Device.h"
#include "engine/net/GeoLocation.h"
#include "services/consent/GDPR_Controller.h"
#include "tests/support/GameStatics.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/device/FakeDevice.h"
#include "tests/support/net/LocalHttpServer.h"

namespace {

class GDPR_ControllerTest : public testing_support::EngineTest {
 protected:
  // The server and the fake device are members and so already exist when this body runs. The
  // address is the server's root, and StartIn puts its answer under /json.
  GDPR_ControllerTest() {
    testing_support::ResetGameStatics();
    previousDevice_ = engine::Device::Install(device_);
    engine::net::SetGeoLocationAddress(server_.Url("/"));
  }
  // The world is replaced first, so that the consent scene goes while the fake device and the
  // server are still in place.
  ~GDPR_ControllerTest() override {
    ResetWorld();
    engine::net::SetGeoLocationAddress("");
    engine::Device::Install(previousDevice_);
    testing_support::ResetGameStatics();
  }

  /// Starts the consent scene as the first scene, with the service answering this country.
  void StartIn(const std::string& countryCode) {
    // The raw strings end just before and just after the country, so "DE" gives
    // {"status":"success","countryCode":"DE"}.
    server_.Route("/json", 200, R"({"status":"success","countryCode":")" + countryCode + R"("})");
    world().LoadSceneNow("PreSplash");
  }
  /// Frames until the region check has had its answer and acted on it (bounded in real time).
  void RunUntilSettled() {
    // Real time is used because the fixture's own clock stands still until a test moves it.
    // Running out of time is no failure here; the caller's expectations on scene and window report
    // it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
      RunFrames(1);
      // The scene name is tested first: Window() goes through the controller found in the world,
      // which need not exist once PreSplash has been left.
      if (world().activeSceneName() != "PreSplash" || Window().activeSelf()) break;
      // Frames take hardly any real time without a window, so this pause gives the server's answer
      // a chance to arrive between them.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    RunFrames(2);
  }
  // Valid only while the consent scene is loaded, since the search result is dereferenced
  // unchecked.
  GDPR_Controller& Controller() { return *world().FindObjectOfType<GDPR_Controller>(); }
  engine::SceneObject& Window() { return *Controller()._GdprWindow; }
  ProgressManager::Settings& settings() { return ProgressManager::settings(); }

  testing_support::ContentSwap content_{testing_support::FixturesDir() / "services"};
  testing_support::LocalHttpServer server_;
  std::shared_ptr<testing_support::FakeDevice> device_ = std::make_shared<testing_support::FakeDevice>();

 private:
  std::shared_ptr<engine::Device> previousDevice_;
};

TEST_F(GDPR_ControllerTest, OnlyListedCountriesAreAskedAndTheGameWaitsForTheAnswer) {
  struct Case {
    const char* country;
    bool asked;
  };
  // Greece appears twice, as EL in European Union usage and as GR in ISO 3166, and both codes must
  // lead to the question.
  for (Case c : {Case{"DE", true}, Case{"EL", true}, Case{"GB", true}, Case{"US", false}, Case{"GR", true}}) {
    SCOPED_TRACE(c.country);
    ResetWorld();
    ProgressBase<ProgressManager>::ResetInstance();
    StartIn(c.country);
    RunUntilSettled();
    EXPECT_EQ(world().activeSceneName(), c.asked ? "PreSplash" : "Splash");
    if (c.asked) {
      EXPECT_TRUE(Window().activeSelf());
      // Thirty frames are half a second of game time, enough to show that the scene does not move
      // on by itself.
      RunFrames(30);
      EXPECT_EQ(world().activeSceneName(), "PreSplash") << "the scene waits for the answer";
    }
    // Still false in both outcomes: the flag stands for an answer given, not for a region check
    // done.
    EXPECT_FALSE(settings().showGDPRads);
  }
}

TEST_F(GDPR_ControllerTest, NoUsableAnswerMeansNoQuestion) {
  struct Case {
    const char* name;
    int status;
    const char* body;
  };
  // The bodies fail at different depths: not JSON at all, JSON but an array, an object without the
  // country, and a country that is a number.
  for (Case c : {Case{"service down", 503, "busy"}, Case{"not an object", 200, "[\"DE\"]"},
                 Case{"no country", 200, R"({"status":"fail"})"}, Case{"country not a text", 200, R"({"countryCode":49})"}}) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    server_.Route("/json", c.status, c.body);
    world().LoadSceneNow("PreSplash");
    RunUntilSettled();
    EXPECT_EQ(world().activeSceneName(), "Splash");
  }
  // No address set: nothing goes over the network and the game goes on at once.
  ResetWorld();
  engine::net::SetGeoLocationAddress("");
  // The variable is cleared too, so that the result does not depend on the shell the tests are
  // started from.
  unsetenv("GRAVELRUSH_GEOLOCATION_URL");
  world().LoadSceneNow("PreSplash");
  // A fixed two frames instead of RunUntilSettled, as no answer has to be waited for.
  RunFrames(2);
  EXPECT_EQ(world().activeSceneName(), "Splash");
}

TEST_F(GDPR_ControllerTest, TheAnswerIsKeptAndTheQuestionNotAskedAgain) {
  for (bool yes : {true, false}) {
    SCOPED_TRACE(yes ? "yes" : "no");
    ResetWorld();
    ProgressBase<ProgressManager>::ResetInstance();
    // The first pass saves its "yes"; with that store still installed the second pass would read
    // it back and never see the window.
    engine::SettingsStore::Install(nullptr);
    StartIn("DE");
    RunUntilSettled();
    ASSERT_TRUE(Window().activeSelf());
    if (yes) Controller().YesGDPR();
    else Controller().NoGDPR();
    EXPECT_FALSE(Window().activeSelf());
    RunFrames(1);
    EXPECT_EQ(world().activeSceneName(), "Splash");
    // The settings keep the answer as the text "1" or "0", while the device is given "true" or
    // "false".
    EXPECT_EQ(settings().GDPRads, yes ? "1" : "0");
    EXPECT_TRUE(settings().showGDPRads);
    EXPECT_EQ(device_->AdConsentMetadata("gdpr", "consent"), yes ? "true" : "false");
    EXPECT_TRUE(log().Contains(std::string("posle Progress.game.GDPRads ====> ") + (yes ? "1" : "0")));

    // The next start, from what was saved: no question.
    ProgressManager::SaveAll();
    // Dropping the instance after SaveAll makes the next start read the answer from the store and
    // not from memory.
    ProgressBase<ProgressManager>::ResetInstance();
    ResetWorld();
    StartIn("DE");
    RunUntilSettled();
    EXPECT_EQ(world().activeSceneName(), "Splash");
    EXPECT_EQ(settings().GDPRads, yes ? "1" : "0");
  }
}

TEST_F(GDPR_ControllerTest, AskedAgainOverAnotherSceneItLoadsNothingAndKeepsItsWindow) {
  // In the test above this flag sent a first PreSplash straight on to Splash. Here Splash is
  // already loaded underneath, and the same flag leads to the window instead.
  settings().showGDPRads = true;
  world().LoadSceneNow("Splash");
  world().LoadSceneNow("PreSplash", engine::LoadSceneMode::Additive);
  RunFrames(1);
  GDPR_Controller& controller = Controller();
  EXPECT_TRUE(Window().activeSelf()) << "shown at once, no region check";
  EXPECT_FALSE(controller.cam->enabled());
  EXPECT_TRUE(server_.Requests().empty());

  controller.NoGDPR();
  RunFrames(2);
  EXPECT_EQ(world().activeSceneName(), "Splash");
  EXPECT_FALSE(Window().activeSelf());
  EXPECT_EQ(settings().GDPRads, "0");

  // Counted after the answer, so that any scene ShowWindow loaded would show up as a difference.
  const size_t scenes = world().loadedScenes().size();
  controller.ShowWindow();
  RunFrames(1);
  EXPECT_TRUE(Window().activeSelf());
  EXPECT_EQ(world().loadedScenes().size(), scenes) << "the same window, no scene loaded";
}

// The game's own first scene: its window, buttons and ad layer as the content wires them.
TEST_F(GDPR_ControllerTest, TheGamesFirstSceneAsksAndItsButtonsAnswer) {
  // This swap is local and ends before the fixture's own, so the content roots are restored in
  // reverse order.
  testing_support::ContentSwap gameContent{std::filesystem::path(GRAVELRUSH_SOURCE_DIR) / "content"};
  StartIn("FR");
  RunUntilSettled();
  ASSERT_EQ(world().activeSceneName(), "PreSplash");
  ASSERT_TRUE(Window().activeSelf());
  EXPECT_NE(world().Find("Ads"), nullptr);

  Controller()._link->Click();
  EXPECT_EQ(device_->openedUrls.size(), 1u);
  // The click goes through the wiring in the content, where the other tests call NoGDPR directly.
  Controller()._noGdprBtn->Click();
  RunFrames(1);
  EXPECT_EQ(settings().GDPRads, "0");
  EXPECT_EQ(device_->AdConsentMetadata("gdpr", "consent"), "false");
  EXPECT_TRUE(log().Contains("Splash")) << "the next scene is asked for";
}

}  // namespace
