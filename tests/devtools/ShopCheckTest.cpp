/*
 * Runs the ShopCheck scene for set numbers of frames and checks the wheel's spin, its random
 * draws, drags that must not count as a spin, and the fuel tab. Outcomes are read from the log,
 * the settings store and the progress. The scene has to be loaded and given some frames before
 * Fortune::instance() is used. The last test needs no scene: it builds the wheel button from bare
 * objects and moves the test clock by hand.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "devtools/ShopCheck.h"
#include "engine/core/Random.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiText.h"
#include "garage/fortune/Fortune.h"
#include "garage/fortune/FortuneView.h"
#include "screens/widgets/WheelButtonTimer.h"
#include "tests/garage/GarageFixture.h"

namespace {

using ShopCheckTest = garage_testing::GarageTest;

TEST_F(ShopCheckTest, TheCheckSceneSpinsTheWheelAndLogsThePrize) {
  ASSERT_TRUE(world().LoadSceneNow("ShopCheck"));
  ASSERT_NE(world().FindObjectOfType<ShopCheck>(), nullptr);
  RunFrames(60);
  Fortune* fortune = Fortune::instance();
  ASSERT_NE(fortune, nullptr);
  fortune->fortuneView->btnFree->Click();
  // The waits are part of the check: 72 frames of spinning before the stop button, then 560 for
  // the wheel to come to rest and the prize to be paid.
  RunFrames(72);
  fortune->fortuneView->btnFreeStop->Click();
  RunFrames(560);
  EXPECT_TRUE(log().Contains("ShopCheck: the wheel stopped on sector"));
  EXPECT_TRUE(log().Contains("before the prize coins 0"));
  EXPECT_TRUE(log().Contains("ShopCheck: the prize is paid; after the prize"));
  EXPECT_FALSE(fortune->isDraging());
}

// The scene seeds the wheel's draws with its own 7, unless the run was given a seed (--seed),
// which wins: the wheel then draws from the run's seed as every other user does.
TEST_F(ShopCheckTest, ASeedTheRunIsGivenWinsOverTheScenesOwn) {
  auto firstDraw = [&](std::optional<uint64_t> asked) {
    ResetWorld();
    // The seed is set before the scene loads, so the scene finds it already given when it would
    // apply its own.
    if (asked) engine::Random::Current().SetSeed(*asked, true);
    EXPECT_TRUE(world().LoadSceneNow("ShopCheck"));
    RunFrames(2);
    EXPECT_NE(Fortune::instance(), nullptr);
    return engine::Random::Current().For("wheel").Next();
  };
  // The C++ standard fixes the output of mt19937 for a given seed, so the scene's first draw can
  // be compared with an engine seeded here.
  std::mt19937 seven(7);
  EXPECT_EQ(firstDraw(std::nullopt), seven()) << "the scene's seed";
  for (uint64_t seed : {11u, 12u}) {
    SCOPED_TRACE(seed);
    const uint32_t drawn = firstDraw(seed);
    EXPECT_EQ(drawn, engine::Random::Current().Fresh("wheel").Next()) << "the run's seed";
    // A new engine is needed for the comparison, because the one above has already given its first
    // number.
    EXPECT_NE(drawn, std::mt19937(7)());
  }
}

TEST_F(ShopCheckTest, ThreeDragsRoundTheWheelPayAndStoreNothing) {
  // The script is started before the scene loads, and the 1400 frames below give its drags time to
  // play out.
  ASSERT_TRUE(PlayScript("fortune-drags.txt"));
  ASSERT_TRUE(world().LoadSceneNow("ShopCheck"));
  RunFrames(1400);
  StopScript();
  Fortune* fortune = Fortune::instance();
  ASSERT_NE(fortune, nullptr);
  EXPECT_FALSE(log().Contains("ShopCheck: the wheel stopped on")) << "no spin came to rest";
  EXPECT_EQ(ProgressManager::game().currency, 0);
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), 50);
  EXPECT_TRUE(fortune->fortuneView->btnFree->interactable) << "the free spin is still on offer";
  engine::SettingsStore& store = engine::SettingsStore::Current();
  for (const char* key : {Fortune::kFirstSpinKey, Fortune::kDiscountKey, FortuneView::kFreeSpinKey, FortuneView::kVideoSpinKey})
    EXPECT_FALSE(store.HasKey(key)) << key;
  // The zero above is the value in memory; after the reload it is read again from what was stored.
  Reload();
  EXPECT_EQ(ProgressManager::game().currency, 0) << "nothing was saved either";
}

TEST_F(ShopCheckTest, TheCheckSceneOpensTheFuelTabWithItsCountdown) {
  ASSERT_TRUE(world().LoadSceneNow("ShopCheck"));
  RunFrames(2);
  // Fuel is used before the shop opens, and the tab is then expected to show its timer button.
  ASSERT_TRUE(world().FindObjectOfType<ShopCheck>()->OnMessage("UseFuel", {}));
  world().FindObjectOfType<ShopCheck>()->OpenShop(false);
  RunFrames(3);
  ShopWindowView* view = world().FindObjectOfType<ShopWindowView>(true);
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->MainPanel()->activeSelf());
  EXPECT_TRUE(view->_fuelTimerBtn->object().activeSelf());
}

TEST_F(ShopCheckTest, TheWheelButtonSaysFreeWithItsGlowOrCountsDown) {
  engine::SceneObject& button = world().CreateObject("btnFortune");
  engine::SceneObject& art = world().CreateObject("Art", &button.transform());
  engine::Animator* animator = world().CreateObject("Button", &art.transform()).AddComponent<engine::Animator>();
  engine::SceneObject& glow = world().CreateObject("glow", &art.transform());
  engine::UiText* timer = world().CreateObject("fortuneTimer").AddComponent<engine::UiText>();
  // The animator and the glow sit under Art, below the bound button, while the text is a separate
  // object handed to each Update.
  WheelButtonTimer wheelButton;
  wheelButton.Bind(button);

  wheelButton.Update(timer);  // nothing stamped: a spin is ready
  EXPECT_EQ(timer->text, "FREE");
  EXPECT_TRUE(animator->enabled());
  EXPECT_TRUE(glow.activeSelf());

  PriceConfig::TimerSettings& timers = PriceConfig::instance().timers;
  timers.freeFortune = 7200;
  timers.videoFortune = 3600;
  const std::string now = engine::Clock::Now().Format("yyyy.dd.MM HH:mm:ss");
  engine::SettingsStore::Current().SetString(FortuneView::kFreeSpinKey, now);
  engine::SettingsStore::Current().SetString(FortuneView::kVideoSpinKey, now);
  clock().Advance(5);
  wheelButton.Update(timer);
  // Five seconds after both stamps the free spin has 7195 seconds left and the video spin 3595.
  // The button shows the shorter wait, 59 minutes 55 seconds, and not 01:59:55.
  EXPECT_EQ(timer->text, "00:59:55");
  EXPECT_FALSE(animator->enabled());
  EXPECT_FALSE(glow.activeSelf());

  // Both countdowns are still running here, so a spin in hand takes precedence over them.
  ProgressManager::game().freespins = 1;
  wheelButton.Update(timer);
  EXPECT_EQ(timer->text, "FREE");
}

}  // namespace
