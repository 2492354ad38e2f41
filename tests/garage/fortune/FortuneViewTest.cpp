#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/lang/LocalizationManagerGRX.h"
#include "engine/store/SettingsStore.h"
#include "garage/fortune/Fortune.h"
#include "garage/fortune/FortuneView.h"
#include "screens/widgets/WheelButtonTimer.h"
#include "tests/garage/GarageFixture.h"

namespace {

class FortuneViewTest : public garage_testing::GarageTest {
 protected:
  FortuneViewTest() {
    Fuel();
    PriceConfig::TimerSettings& timers = PriceConfig::instance().timers;
    timers.freeFortune = 86400;
    timers.videoFortune = 3600;
  }

  FortuneView& Open() {
    Fortune::Show(nullptr);
    fortune = Fortune::instance();
    EXPECT_NE(fortune, nullptr);
    // Every draw lands in sector 1: 100 coins (the content's weights add up to 117).
    fortune->Random = [](float lo, float hi) { return lo + (hi - lo) * 0.2f; };
    RunFrames(1);
    return *fortune->fortuneView;
  }
  static void Stamp(const char* key, engine::DateTime at) {
    engine::SettingsStore::Current().SetString(key, at.Format("yyyy.dd.MM HH:mm:ss"));
  }
  engine::DateTime Ago(double seconds) { return engine::Clock::Now().AddSeconds(-seconds); }
  /// Stops the fake spin once it turns and runs until the prize is paid.
  void StopAndSettle(FortuneView& view) {
    RunFrames(40);
    ASSERT_TRUE(fortune->isSpinning());
    view.StopFakeSpin();
    for (int i = 0; i < 3600 && (fortune->isSpinning() || fortune->isDraging()); ++i) RunFrames(1);
    ASSERT_FALSE(fortune->isDraging());
  }
  std::string FreeCount(FortuneView& view) { return view.Freespins->text; }

  Fortune* fortune = nullptr;
};

TEST_F(FortuneViewTest, MinTimeToAFreeOrVideoSpin) {
  EXPECT_EQ(FortuneView::minTimeToFreeOrVideoSpin(), -1);  // a fresh install: both ready
  PriceConfig::TimerSettings& timers = PriceConfig::instance().timers;
  timers.freeFortune = 600;
  timers.videoFortune = 300;
  Stamp(FortuneView::kFreeSpinKey, Ago(100));
  Stamp(FortuneView::kVideoSpinKey, Ago(250));
  EXPECT_EQ(FortuneView::minTimeToFreeOrVideoSpin(), 50);
  Stamp(FortuneView::kVideoSpinKey, Ago(301));
  EXPECT_EQ(FortuneView::minTimeToFreeOrVideoSpin(), -1);

  // The wheel buttons of other screens.
  EXPECT_EQ(FortuneView::ClockText(50), "00:00:50");
  EXPECT_EQ(FortuneView::ClockText(90000), "01:00:00");
  EXPECT_TRUE(WheelButtonTimer::IsFree(-1, 0));
  EXPECT_TRUE(WheelButtonTimer::IsFree(50, 2));
  EXPECT_FALSE(WheelButtonTimer::IsFree(50, 0));
}

TEST_F(FortuneViewTest, ATimedFreeSpinStampsAndWaits) {
  FortuneView& view = Open();
  EXPECT_TRUE(view.btnFree->interactable);
  EXPECT_EQ(FreeCount(view), "1");
  view.btnFree->Click();
  StopAndSettle(view);
  EXPECT_EQ(FortuneView::ReadStamp(FortuneView::kFreeSpinKey), engine::Clock::Now());
  clock().Advance(1);
  RunFrames(41);  // and the count-up's 40 frames
  EXPECT_FALSE(view.btnFree->interactable);
  EXPECT_TRUE(view.txtFreeTimer->object().activeSelf());
  EXPECT_FALSE(view.txtFreeText->object().activeSelf());
  EXPECT_EQ(view.txtFreeTimer->text, "23:59:59");
  EXPECT_EQ(ProgressManager::game().currency, 100);
  EXPECT_EQ(view.txtCoins->text, "100");  // the count-up ends on the total
}

TEST_F(FortuneViewTest, StoredFreeSpinsGoFirstAndLeaveTheTimerAlone) {
  Stamp(FortuneView::kFreeSpinKey, Ago(1));
  ProgressManager::game().freespins = 2;
  FortuneView& view = Open();
  EXPECT_TRUE(view.btnFree->interactable);
  EXPECT_EQ(FreeCount(view), "2");
  const engine::DateTime stamp = FortuneView::ReadStamp(FortuneView::kFreeSpinKey);
  view.SpinFree();
  StopAndSettle(view);
  EXPECT_EQ(ProgressManager::game().freespins, 1);
  EXPECT_EQ(FortuneView::ReadStamp(FortuneView::kFreeSpinKey), stamp);
  RunFrames(1);
  EXPECT_EQ(FreeCount(view), "1");

  // With the timer over too, the stored spin is used and the timed one stays.
  clock().Advance(86400);
  view.SpinFree();
  StopAndSettle(view);
  EXPECT_EQ(ProgressManager::game().freespins, 0);
  EXPECT_EQ(FortuneView::ReadStamp(FortuneView::kFreeSpinKey), stamp);
  RunFrames(1);
  EXPECT_TRUE(view.btnFree->interactable);
  EXPECT_EQ(FreeCount(view), "1");
}

TEST_F(FortuneViewTest, ACoinSpinCostsTheTicketAndNeedsIt) {
  ProgressManager::game().currency = 500;
  FortuneView& view = Open();
  EXPECT_TRUE(view.btnBuy->interactable);
  view.btnBuy->Click();
  EXPECT_EQ(ProgressManager::game().currency, 0);
  EXPECT_EQ(view.txtCoins->text, "0");
  EXPECT_EQ(view.spinType, FortuneView::SpinType::Coins);
  StopAndSettle(view);
  EXPECT_EQ(ProgressManager::game().currency, 100);

  ProgressManager::game().currency = 499;
  RunFrames(1);
  EXPECT_FALSE(view.btnBuy->interactable);
  view.SpinCoins();
  EXPECT_EQ(ProgressManager::game().currency, 499);
  EXPECT_EQ(view.spinType, FortuneView::SpinType::Default);
}

TEST_F(FortuneViewTest, TheSocialLoginSpinIsFreeOnce) {
  ProgressManager::facebook().p_fb_freeSpin = 1;
  FortuneView& view = Open();
  EXPECT_EQ(view.txtCoinsText->text, "FREE");
  EXPECT_EQ(view.ticketPrice(), 0);
  // The label follows a change of language, also one made while the wheel is hidden.
  LocalizationManagerGRX::instance().SaveNextAvailableLanguage(std::string("de-DE"));
  RunFrames(1);
  EXPECT_EQ(view.txtCoinsText->text, "GRATIS");
  view.object().SetActive(false);
  LocalizationManagerGRX::instance().SaveNextAvailableLanguage(std::string("fr-FR"));
  view.object().SetActive(true);
  RunFrames(1);
  EXPECT_EQ(view.txtCoinsText->text, "GRATUIT");
  LocalizationManagerGRX::instance().SaveNextAvailableLanguage(std::string("en-US"));
  view.SpinCoins();
  EXPECT_EQ(ProgressManager::game().currency, 0);
  EXPECT_EQ(ProgressManager::facebook().p_fb_freeSpin, -1);
  EXPECT_EQ(view.txtCoinsText->text, "500");
}

TEST_F(FortuneViewTest, AVideoSpinNeedsAnEarnedVideo) {
  FortuneView& view = Open();
  videoEarned = false;
  view.btnVideo->Click();
  RunFrames(20);
  EXPECT_EQ(videosAsked, 1);
  EXPECT_FALSE(fortune->isSpinning());
  EXPECT_EQ(view.spinType, FortuneView::SpinType::Default);

  videoEarned = true;
  view.btnVideo->Click();
  EXPECT_EQ(view.spinType, FortuneView::SpinType::Video);
  view.SpinVideo();  // during another spin: nothing
  EXPECT_EQ(videosAsked, 2);
  StopAndSettle(view);
  EXPECT_EQ(FortuneView::ReadStamp(FortuneView::kVideoSpinKey), engine::Clock::Now());
  EXPECT_EQ(FortuneView::ReadStamp(FortuneView::kFreeSpinKey), engine::DateTime{});  // the free spin still waits
}

TEST_F(FortuneViewTest, AVideoEarnedWhileThePrizeShowsIsNeverLost) {
  FortuneView& view = Open();
  view.SpinFree();
  RunFrames(40);
  view.StopFakeSpin();
  for (int i = 0; i < 3600 && fortune->isSpinning(); ++i) RunFrames(1);
  ASSERT_TRUE(fortune->isDraging()) << "the prize shows";
  RunFrames(1);
  EXPECT_FALSE(view.btnVideo->interactable) << "not offered while the prize shows";
  view.SpinVideo();
  EXPECT_EQ(videosAsked, 0);

  // An answer that comes in while the wheel is held (a video asked for just before) waits for it.
  view.Vesk_OnFernlyClosed(true);
  for (int i = 0; i < 3600 && fortune->isDraging(); ++i) RunFrames(1);
  EXPECT_EQ(view.spinType, FortuneView::SpinType::Video);
  StopAndSettle(view);
  EXPECT_EQ(FortuneView::ReadStamp(FortuneView::kVideoSpinKey), engine::Clock::Now());
  EXPECT_EQ(ProgressManager::game().currency, 200);
}

TEST_F(FortuneViewTest, ASpinNobodyPaidForWinsNothing) {
  FortuneView& view = Open();
  fortune->DoSpin();
  RunFrames(1);
  ASSERT_TRUE(fortune->isSpinning());
  for (int i = 0; i < 3600 && (fortune->isSpinning() || fortune->isDraging()); ++i) RunFrames(1);
  RunFrames(60);
  EXPECT_FALSE(fortune->isSpinning());
  EXPECT_FALSE(fortune->isDraging()) << "let go at once: there is no prize to show";
  EXPECT_EQ(ProgressManager::game().currency, 0);
  EXPECT_EQ(FortuneView::ReadStamp(FortuneView::kFreeSpinKey), engine::DateTime{});
  EXPECT_EQ(FortuneView::ReadStamp(FortuneView::kVideoSpinKey), engine::DateTime{});
  EXPECT_TRUE(view.btnFree->interactable) << "the free spin is still on offer";
}

TEST_F(FortuneViewTest, AFuelPrizeWithUnlimitedFuelAddsFuelWithoutACountUp) {
  ProgressManager::game().isInfinite = true;
  FortuneView& view = Open();
  EXPECT_EQ(view.txtFuel->text, "");
  EXPECT_TRUE(view.inf->activeSelf());
  const int before = Fuel().Energy();
  fortune->sectors[1]->sectorType = FortuneSector::SectorType::Fuel;
  fortune->sectors[1]->amount = 7;
  view.SpinFree();
  StopAndSettle(view);
  EXPECT_EQ(Fuel().Energy(), before + 7);
  EXPECT_EQ(view.txtFuel->text, "");
}

TEST_F(FortuneViewTest, TheCountUpShowsTenStepsThenTheTotal) {
  FortuneView& view = Open();
  engine::UiText& text = *view.txtCoins;
  view.AnimateTextFromTo(&text, 40, 145);  // steps of 10
  EXPECT_EQ(text.text, "40");
  RunFrames(4);
  EXPECT_EQ(text.text, "50");
  RunFrames(32);
  EXPECT_EQ(text.text, "130");
  RunFrames(4);
  EXPECT_EQ(text.text, "145");
}

TEST_F(FortuneViewTest, APaidPrizeSurvivesAReload) {
  FortuneView& view = Open();
  view.SpinFree();
  StopAndSettle(view);
  ASSERT_EQ(ProgressManager::game().currency, 100);
  // As if the game were killed now: only what reached the store is there on the next start.
  Reload();
  EXPECT_EQ(ProgressManager::game().currency, 100);
}

// The window's fields that nothing reads are there as the window opens, with their defaults:
// the coin items' two colours, no transparent ad backdrop and no date format of its own.
TEST_F(FortuneViewTest, TheUnreadFieldsKeepTheirDefaults) {
  FortuneView& view = Open();
  EXPECT_EQ(view.itmCoinsEnabled, engine::Color::White());
  EXPECT_EQ(view.itmCoinsDisabled, (engine::Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_FALSE(view.iPhoneAdTransparent);
  EXPECT_EQ(view.dateTimeFormat, "");
}

// The spin's stamp and its prize reach the file in one commit once the prize has shown: a game
// killed while the prize shows neither loses the prize nor keeps the spin used.
TEST_F(FortuneViewTest, TheStampAndThePrizeReachTheFileTogether) {
  OpenSaves(dataDir());
  Fuel();
  FortuneView& view = Open();
  auto onDisk = [&] {
    auto file = engine::SettingsStore::Open(dataDir() / "settings.db");
    const bool stamped = !file->GetString(FortuneView::kFreeSpinKey).empty();
    const bool paid = file->GetString(kGameKey).find("<currency>100</currency>") != std::string::npos;
    return std::pair{stamped, paid};
  };
  view.SpinFree();
  RunFrames(40);
  ASSERT_TRUE(fortune->isSpinning());
  view.StopFakeSpin();
  for (int i = 0; i < 3600 && fortune->isSpinning(); ++i) RunFrames(1);
  ASSERT_TRUE(fortune->isDraging()) << "the prize is showing";
  EXPECT_EQ(onDisk(), (std::pair{false, false}));
  for (int i = 0; i < 3600 && fortune->isDraging(); ++i) RunFrames(1);
  EXPECT_EQ(onDisk(), (std::pair{true, true}));
}

}  // namespace
