/*
 * Runs the real shop window scene from opening to payout: an opener component loads it, keeps the
 * controller and finds the view, and the tests then click the view's buttons. Results are read
 * from the labels, from the progress data and, after a reload, from the store. Cool-downs and
 * refuelling follow the test clock, so a test advances the clock and then runs a frame for the
 * view to catch up. Two plain tests at the end cover the countdown text and the stored date format
 * without a window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/progress/StoredDateTime.h"
#include "engine/store/SettingsStore.h"
#include "screens/windows/ShopWindowOpener.h"
#include "core/progress/VideoCoolDown.h"
#include "tests/garage/GarageFixture.h"

namespace {

/// Opens the window through the opener, as the screens do: the controller goes into its field.
class Opener final : public engine::Component {
 public:
  // Owns the controller across openings. LoadAndShow gets the address of this field, so the opener
  // component must outlive the routine.
  std::unique_ptr<ShopWindowModel> _shopWindowModel;
  ShopWindowOpener shop;
};

// Sets fixed video rewards and limits, so that the expected numbers below follow from them.
class ShopWindowViewTest : public garage_testing::GarageTest {
 protected:
  ShopWindowViewTest() {
    Fuel();
    // By these numbers a coins video pays 100 per stage and the third one locks the button for 300
    // seconds, while a fuel video pays 10 and the limit is two.
    ConfigFormap::Currency& currency = ConfigFormap::instance().currency;
    currency.CollCoinZaREclamu = 100;
    currency.CollReclamToTimerCoin = 3;
    currency.TimeCoinInSeconds = 300;
    currency.CollFuelZaREclamu = 10;
    currency.CollReclamToTimerFuel = 2;
    currency.TimeFuelInSeconds = 600;
  }

  ShopWindowView& Open(bool isCoins) {
    // Created on the first call only. A later call goes through the same component and so meets
    // the controller that it already holds.
    if (!opener) opener = world().CreateObject("Garage").AddComponent<Opener>();
    opener->StartRoutine(
        opener->shop.LoadAndShow(&opener->_shopWindowModel, isCoins, [this](ProgressManager::Game&) { ++callbacks; }));
    RunFrames(2);  // the additive scene loads at the end of the frame; the view is found a frame later
    EXPECT_TRUE(opener->shop.Ready(opener->_shopWindowModel));
    return *opener->shop.view();
  }
  engine::SceneObject& Panel(ShopWindowView& view) { return *view.MainPanel(); }
  engine::SceneObject* Find(ShopWindowView& view, const std::string& path) { return At(Panel(view), path); }
  // The first coins slot is the video button.
  engine::Button* CoinsVideo(ShopWindowView& view) { return view._buyCoinsBtns[0].get(); }

  Opener* opener = nullptr;
  int callbacks = 0;
};

TEST_F(ShopWindowViewTest, TheSceneHoldsTheViewWithItsPacksNamedByNumber) {
  ShopWindowView& view = Open(false);
  ASSERT_EQ(view._buyFuelBtns.size(), 4u);
  // Names count from 1 while the list counts from 0. Index 1 is passed over here and in the loop
  // below, because that slot is the fuel video and has no coin price to check.
  EXPECT_EQ(view._buyFuelBtns[0]->object().name(), "1");
  EXPECT_EQ(view._buyFuelBtns[2]->object().name(), "3");
  EXPECT_EQ(view._buyFuelBtns[3]->object().name(), "4");
  // Each pack shows the price it charges, and its amount.
  for (size_t i : {0u, 2u, 3u}) {
    EXPECT_EQ(view._buyFuelBtns[i]->object().GetComponentInChildren<engine::UiText>(true)->text,
              std::to_string(Fuel().Prices()[i]));
    EXPECT_EQ(view._fuelValues[i]->text, std::to_string(Fuel().Values()[i]));
  }
  EXPECT_TRUE(view._getFuelContent->activeSelf());
  EXPECT_FALSE(view._getCoinsContent->activeSelf());

  // A second opening reuses the kept controller and the loaded scene.
  ShopWindowModel* model = opener->_shopWindowModel.get();
  // Asks for the other tab this time, so the reused window must also switch its content.
  Open(true);
  EXPECT_EQ(opener->_shopWindowModel.get(), model);
  EXPECT_EQ(world().FindObjectsOfType<ShopWindowView>(true).size(), 1u);
  EXPECT_TRUE(view._getCoinsContent->activeSelf());
}

// The packs do not rank by number: 5 comes before 3, and 4 is the furthest. With {1, 2, 5} open
// the stage is 3, so a video pays 3 * 100 = 300; pack 4 alone already gives stage 5 and 500.
TEST_F(ShopWindowViewTest, ACoinsVideoPaysTheStepOfTheFurthestOpenPack) {
  struct Case {
    std::vector<int> open;
    int coins;
  } cases[] = {{{}, 0}, {{1}, 100}, {{1, 2}, 200}, {{1, 2, 5}, 300}, {{1, 3}, 400}, {{1, 2, 3, 4, 5, 6}, 500}, {{4}, 500}};
  ShopWindowView& view = Open(true);
  for (const Case& c : cases) {
    // Empties the entries first, or packs opened in an earlier round would raise the stage of this
    // one.
    ProgressManager::levels()._pack.assign(7, std::nullopt);
    for (int p : c.open) OpenPack(p);
    SCOPED_TRACE(c.coins);
    EXPECT_EQ(VideoCoolDown::CoinsForVideo(), c.coins);
    // The packs changed after the window opened, so the tab is shown again to bring its label up
    // to date.
    view.ShowCoins();
    EXPECT_EQ(view._currencyPacksAmount[0]->text, std::to_string(c.coins));
  }
  // A closed pack 3 entry is not an open one.
  ProgressManager::levels()._pack.assign(7, std::nullopt);
  OpenPack(1);
  ProgressManager::levels().Pack(3);
  // Would be 4 if the mere entry counted, as packs 1 and 3 together pay 400 above.
  EXPECT_EQ(VideoCoolDown::Stage(), 1);
}

TEST_F(ShopWindowViewTest, AnEarnedVideoPaysCountsAndSaves) {
  OpenPack(1);
  OpenPack(2);
  ShopWindowView& view = Open(true);
  // Packs 1 and 2 make stage 2, worth 200 coins, so 40 becomes 240.
  ProgressManager::game().currency = 40;
  CoinsVideo(view)->Click();
  EXPECT_EQ(ProgressManager::game().currency, 240);
  EXPECT_EQ(view._coinsText->text, "240");
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(log().Count("ads_watched"), 0u);  // analytics send nothing in this build; just no error

  // A video that was not earned must leave the coins, the callback count and the stored video
  // count as they are.
  videoEarned = false;  // closed early, or no video
  CoinsVideo(view)->Click();
  EXPECT_EQ(ProgressManager::game().currency, 240);
  EXPECT_EQ(callbacks, 1);

  videoEarned = true;
  Fuel().SetEnergy(20);
  view.ShowFuel(false);
  view._buyFuelBtns[1]->Click();
  // 20 plus the 10 set for a fuel video.
  EXPECT_EQ(Fuel().Energy(), 30);
  EXPECT_EQ(callbacks, 2);

  Reload();
  ProgressManager::Settings& settings = ProgressManager::settings();
  EXPECT_EQ(ProgressManager::game().currency, 240);
  EXPECT_EQ(ProgressManager::game().energy, 30);
  // Stays 1 after two clicks, since the unearned video is not counted.
  EXPECT_EQ(settings.CollReclamForRuby, 1);
  EXPECT_EQ(settings.CollReclamForFuel, 1);
  // The clock has not moved since the click, so the saved stamp equals the present time exactly.
  EXPECT_EQ(settings.timerForFuel, StoredDateTime::Write(engine::Clock::Now()));
  EXPECT_EQ(*settings.timerForFuel, "06/15/2026 12:00:00");
}

TEST_F(ShopWindowViewTest, TheThirdCoinsVideoLocksTheButtonForItsCoolDownEvenWhileHidden) {
  OpenPack(1);
  ShopWindowView& view = Open(true);
  engine::Button& video = *CoinsVideo(view);
  // The button must still be usable before each of the three clicks; the lock starts only with the
  // last one.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(video.interactable);
    video.Click();
    RunFrames(1);
  }
  clock().Advance(1);
  RunFrames(1);
  EXPECT_FALSE(video.interactable);
  EXPECT_FALSE(view.CoinsVideoTextObj->activeSelf());
  EXPECT_TRUE(view.CoinsVideoTimerObj->activeSelf());
  // One second of the 300 has passed, which leaves 299, or 04:59.
  EXPECT_EQ(view.CoinsVideoTimerObj->GetComponentInChildren<engine::UiText>(true)->text, "04:59");

  view._closeBtn->Click();
  RunSeconds(1);
  EXPECT_FALSE(view.MainPanel()->activeSelf());
  // The clock now stands at 1 + 298 = 299 seconds after the last video. The next step makes it
  // 300.5, past the end, and the hidden window still has to unlock the button.
  clock().Advance(298);
  RunFrames(1);
  EXPECT_FALSE(video.interactable);  // 299 s: still locked
  clock().Advance(1.5);
  RunFrames(1);
  EXPECT_TRUE(video.interactable);
  EXPECT_TRUE(view.CoinsVideoTextObj->activeSelf());
  EXPECT_FALSE(view.CoinsVideoTimerObj->activeSelf());
  // The count starts over with the unlock, so a full set of videos is available again.
  EXPECT_EQ(ProgressManager::settings().CollReclamForRuby, 0);
}

TEST_F(ShopWindowViewTest, AStampThatDoesNotReadEndsTheCoolDownWithOneWarning) {
  ShopWindowView& view = Open(false);
  ProgressManager::Settings& settings = ProgressManager::settings();
  // Two is the limit for fuel videos, so the cool-down counts as running and the stamp has to be
  // read.
  settings.CollReclamForFuel = 2;
  settings.timerForFuel = "yesterday-ish";
  view._buyFuelBtns[1]->interactable = false;
  // Several frames, to show that the warning is not repeated: the first failed reading ends the
  // cool-down and resets the count.
  RunFrames(3);
  EXPECT_TRUE(view._buyFuelBtns[1]->interactable);
  EXPECT_EQ(settings.CollReclamForFuel, 0);
  EXPECT_EQ(log().Count("yesterday-ish"), 1u);
}

TEST_F(ShopWindowViewTest, TheFirstSlotTurnsToThePackInTheFrameTheTankFills) {
  GameEnergyLogic& fuel = Fuel();
  ASSERT_TRUE(fuel.GetFuelForRace());  // 45 of 50: five units of 3 minutes
  ShopWindowView& view = Open(false);
  engine::SceneObject& timer = view._fuelTimerBtn->object();
  engine::SceneObject& pack = view._buyFuelBtns[0]->object();
  EXPECT_TRUE(timer.activeSelf());
  EXPECT_FALSE(pack.activeSelf());
  clock().Advance(60);
  RunFrames(1);
  // A unit takes 180 seconds, so after 60 there are 120 left, and the jerrycan is a third full.
  EXPECT_EQ(timer.GetComponentInChildren<engine::UiText>(true)->text, "02:00");
  EXPECT_NEAR(view._jerrycanFill->fillAmount, 60.0 / 180.0, 0.01);

  // Goes to 900 seconds in total, the moment the fifth unit arrives, with a single frame for the
  // view to swap the two objects.
  clock().Advance(5 * 180 - 60);
  RunFrames(1);
  EXPECT_EQ(fuel.Energy(), 50);
  EXPECT_FALSE(timer.activeSelf());
  EXPECT_TRUE(pack.activeSelf());
  EXPECT_EQ(view._fuelText->text, "50");
}

TEST_F(ShopWindowViewTest, UnlimitedFuelLeavesThePacksUnusableButTheVideoWorks) {
  ProgressManager::game().isInfinite = true;
  ShopWindowView& view = Open(false);
  RunFrames(1);
  EXPECT_EQ(view._fuelText->text, "∞");
  // The three coin packs; index 1, the video, is clicked below and must still work.
  for (size_t i : {0u, 2u, 3u}) {
    engine::Button& pack = *view._buyFuelBtns[i];
    EXPECT_FALSE(pack.interactable);
    for (engine::UiImage* image : pack.object().GetComponentsInChildren<engine::UiImage>(true))
      EXPECT_EQ(image->color.r, view.FuelInActiveBtnColor.r) << image->object().name();
  }
  const int before = Fuel().Energy();
  view._buyFuelBtns[1]->Click();
  // The stored amount keeps growing under unlimited fuel, although the label shows infinity.
  EXPECT_EQ(Fuel().Energy(), before + 10);
}

// Fractions are cut off, so 59.9 gives 00:59. Whole hours are dropped: 3605 seconds is one hour
// and 5 seconds and shows 00:05.
TEST(VideoCoolDown, CountsDownInMinutesAndSecondsWithinTheHour) {
  const std::pair<double, const char*> cases[] = {
      {299.2, "04:59"}, {59.9, "00:59"}, {0, "00:00"}, {600, "10:00"}, {3605, "00:05"}, {3599, "59:59"}};
  for (const auto& [left, text] : cases) EXPECT_EQ(VideoCoolDown::Countdown(left), text) << left;
}

// Writing uses month first and a 24-hour clock. Reading also takes single digits with AM or PM:
// 4:05:09 PM is hour 16, and 12:00:00 AM is hour 0 of the same day.
TEST(StoredDateTime, WritesOneFormAndReadsBoth) {
  const engine::DateTime t = engine::DateTime::FromParts(2026, 3, 7, 16, 5, 9);
  EXPECT_EQ(StoredDateTime::Write(t), "03/07/2026 16:05:09");
  EXPECT_EQ(StoredDateTime::Read("03/07/2026 16:05:09"), t);
  EXPECT_EQ(StoredDateTime::Read("3/7/2026 4:05:09 PM"), t);
  EXPECT_EQ(StoredDateTime::Read("12/31/2025 12:00:00 AM"), engine::DateTime::FromParts(2025, 12, 31));
  EXPECT_EQ(StoredDateTime::Read(StoredDateTime::Earliest()), engine::DateTime{});
  // There is no fixture here, so the test captures the log itself, before the readings that may
  // warn.
  engine::Log::Capture log;
  EXPECT_EQ(StoredDateTime::Read("2026.07.03 16:05:09"), engine::DateTime{});
  EXPECT_EQ(StoredDateTime::Read(""), engine::DateTime{});
  // Both unreadable texts give the default time, yet the two together log a single warning.
  EXPECT_EQ(log.Count("does not read"), 1u);
}

}  // namespace
