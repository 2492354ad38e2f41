/*
 * Checks the map's two video buttons, one paying coins and one fuel, in the real "Levels" scene.
 * ShowReclama(true) asks for the coin video and ShowReclama(false) for the fuel video; an earned
 * video pays and raises its own saved counter. When the coin counter reaches the configured limit
 * the button locks for a cool-down, a state that the shop window shares. Expected amounts come
 * from the config, except where a test sets them itself.
 */
#include "map/bonus/ForMapBtnVideo.h"

#include <gtest/gtest.h>

#include "core/fuel/GameEnergyLogic.h"
#include "engine/device/Localization.h"
#include "map/bonus/DailyBonus.h"
#include "map/windows/GalleryCanvasViewWindows.h"
#include "tests/support/MapFixture.h"

namespace {

class VideoButtonsTest : public map_testing::MapTest {
 protected:
  // A collection one hour ago keeps the daily bonus closed while the map is entered.
  VideoButtonsTest() { DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-3600)); }
  ForMapBtnVideo& Enter() {
    // Drops the previous scene, so references from an earlier Enter() must not be used after this
    // call.
    ResetWorld();
    LoadScene("Levels");
    RunFrames(3);
    return *world().FindObjectOfType<ForMapBtnVideo>();
  }
  static int Step() { return ConfigFormap::instance().currency.CollCoinZaREclamu; }
};

TEST_F(VideoButtonsTest, ACoinVideoPaysByTheFurthestOpenPack) {
  struct Case {
    std::vector<int> open;
    int times;
  };
  // The stage follows the packs' order along the map, 1, 2, 5, 3, 4, and not their numbers:
  // opening pack 5 after 2 gives stage 3, and adding pack 3 gives 4. {1, 4} gives 5 with the packs
  // between them closed, so the furthest one decides and not the count. Pack 6 adds nothing, as
  // {1, 2, 6} stays at 2.
  for (const Case& c : {Case{{1}, 1}, Case{{1, 2}, 2}, Case{{1, 2, 5}, 3}, Case{{1, 2, 5, 3}, 4}, Case{{1, 4}, 5},
                        Case{{1, 2, 3, 4, 5, 6}, 5}, Case{{1, 2, 6}, 2}}) {
    SCOPED_TRACE(c.times);
    ProgressManager::Reset();
    // Stored again for each case, because the progress has just been reset.
    DailyBonus::SetLastCollectedDB(clock().NowLocal().AddSeconds(-3600));
    for (int p = 1; p <= 6; ++p) levels().Pack(p).isOpen = false;
    for (int p : c.open) levels().Pack(p).isOpen = true;
    ForMapBtnVideo& buttons = Enter();
    EXPECT_EQ(buttons._objNextVideoCoin->text, std::to_string(Step() * c.times));
    const int before = ProgressManager::game().currency;
    buttons.ShowReclama(true);
    EXPECT_EQ(ProgressManager::game().currency, before + Step() * c.times);
  }
}

// A video's coins are the asset's step times the stage, a product that stops at the most coins
// hold however large the step the asset gives: shown and paid alike, onto a purse near the top.
TEST_F(VideoButtonsTest, ACoinVideoOfALargeStepStopsAtTheMostCoinsHold) {
  for (int p = 1; p <= 6; ++p) levels().Pack(p).isOpen = true;  // the fifth stage
  // Five stages of 1,000,000,000 make 5,000,000,000, more than an int holds, so the label stops at
  // 2,147,483,647. Paying that onto the 5 coins already there would pass the limit a second time,
  // and the purse has to stop there too.
  ConfigFormap::instance().currency.CollCoinZaREclamu = 1'000'000'000;
  ProgressManager::game().currency = 5;
  ForMapBtnVideo& buttons = Enter();
  EXPECT_EQ(buttons._objNextVideoCoin->text, "2147483647");
  buttons.ShowReclama(true);
  EXPECT_EQ(ProgressManager::game().currency, 2147483647);
}

TEST_F(VideoButtonsTest, UnmadePacksShowTheFirstStepAndAFailedVideoPaysNothing) {
  // Pack 2 open would give twice the step if packs 3 to 5 existed; while they do not, the label
  // stays at a single step.
  levels().Pack(2).isOpen = true;  // packs 3 to 5 never made
  ForMapBtnVideo& buttons = Enter();
  EXPECT_EQ(buttons._objNextVideoCoin->text, std::to_string(Step()));
  EXPECT_EQ(buttons._objNextVideoFuel->text, std::to_string(ConfigFormap::instance().currency.CollFuelZaREclamu));

  // Both videos are still asked for, but without the earned result neither the purse, the tank nor
  // the two counters may change.
  videoEarned = false;
  const int coins = ProgressManager::game().currency;
  const int fuel = GameEnergyLogic::instance().Energy();
  buttons.ShowReclama(true);
  buttons.ShowReclama(false);
  EXPECT_EQ(videosAsked, 2);
  EXPECT_EQ(ProgressManager::game().currency, coins);
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), fuel);
  EXPECT_EQ(ProgressManager::settings().CollReclamForRuby, 0);
  EXPECT_EQ(ProgressManager::settings().CollReclamForFuel, 0);
}

TEST_F(VideoButtonsTest, TheLastAllowedVideoLocksTheButtonUntilItsCoolDownHasPassed) {
  const ConfigFormap::Currency& currency = ConfigFormap::instance().currency;
  ForMapBtnVideo& buttons = Enter();
  for (int i = 0; i < currency.CollReclamToTimerCoin; ++i) buttons.ShowReclama(true);
  EXPECT_EQ(ProgressManager::settings().CollReclamForRuby, currency.CollReclamToTimerCoin);
  // The button's state is renewed frame by frame, so the lock shows only after one has run. The
  // clock has not moved, so the full cool-down is on display.
  RunFrames(1);
  EXPECT_FALSE(buttons._btnFirstVideoCoin->interactable);
  EXPECT_EQ(buttons._textNextVideoCoin->text, VideoCoolDown::Countdown(currency.TimeCoinInSeconds));
  EXPECT_TRUE(buttons._btnFirstVideoFuel->interactable) << "the fuel button counts on its own";

  clock().Advance(currency.TimeCoinInSeconds + 1);
  RunFrames(1);
  EXPECT_TRUE(buttons._btnFirstVideoCoin->interactable);
  EXPECT_EQ(buttons._textNextVideoCoin->text, "WATCH VIDEO");
  EXPECT_EQ(ProgressManager::settings().CollReclamForRuby, 0);
}

TEST_F(VideoButtonsTest, TheEndOfTheSharedCoolDownUnlocksTheMapAndTheWindowAlike) {
  const ConfigFormap::Currency& currency = ConfigFormap::instance().currency;
  ForMapBtnVideo& buttons = Enter();
  GalleryCanvasViewWindows* windows = world().FindObjectOfType<GalleryCanvasViewWindows>();
  ASSERT_NE(windows, nullptr);
  // The shop window is loaded by a coroutine, and its view is there only after some frames.
  windows->StartRoutine(windows->LoadBuyCanvasWindow(true));
  RunFrames(2);
  ShopWindowView* shop = windows->shopWindow().view();
  ASSERT_NE(shop, nullptr);
  engine::Button& shopVideo = *shop->_buyCoinsBtns[0];
  for (int i = 0; i < currency.CollReclamToTimerCoin; ++i) buttons.ShowReclama(true);
  RunFrames(1);
  ASSERT_FALSE(buttons._btnFirstVideoCoin->interactable);
  ASSERT_FALSE(shopVideo.interactable);

  // Whichever of the two sees the lock run out first resets the shared counter.
  clock().Advance(currency.TimeCoinInSeconds + 1);
  RunFrames(1);
  EXPECT_EQ(ProgressManager::settings().CollReclamForRuby, 0);
  EXPECT_TRUE(buttons._btnFirstVideoCoin->interactable);
  EXPECT_EQ(buttons._textNextVideoCoin->text, "WATCH VIDEO");
  EXPECT_TRUE(shopVideo.interactable);
  EXPECT_TRUE(shop->CoinsVideoTextObj->activeSelf());
  EXPECT_FALSE(shop->CoinsVideoTimerObj->activeSelf());
}

TEST_F(VideoButtonsTest, AFuelVideoFillsTheTankAndTheSignHidesWithUnlimitedFuel) {
  ForMapBtnVideo& buttons = Enter();
  // Starting from an empty tank makes the new level equal to the payment itself.
  GameEnergyLogic::instance().SetEnergy(0);
  buttons.ShowReclama(false);
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), ConfigFormap::instance().currency.CollFuelZaREclamu);
  EXPECT_EQ(ProgressManager::settings().CollReclamForFuel, 1);
  EXPECT_TRUE(buttons.isInf->activeSelf());
  ProgressManager::game().isInfinite = true;
  RunFrames(1);
  EXPECT_FALSE(buttons.isInf->activeSelf());
}

}  // namespace
