/*
 * Drives the shop window's controller against a recording view, so a test can compare the exact
 * calls in their order. The fixture builds both. A typical test opens the panel with
 * ShowMainPanel, which hands the controller the game state and a callback, clears the recorded
 * calls, presses a button and compares. Two tests then follow a purchase into the store and its
 * file, and the last one replaces the ad with a developer dialog.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/DebugModule/DebugFacade.h"
#include "devtools/DebugModule/ModalWindow.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiText.h"
#include "garage/shopwindow/ShopWindowModel.h"
#include "tests/garage/GarageFixture.h"

namespace {

/// Writes down every call the controller makes.
class FakeView final : public IShopWindowView {
 public:
  // Keeps the controller that attached last: a second model built on the same view replaces the
  // first one here.
  void Init(IShopWindowController* c) override {
    controller = c;
    calls.push_back("Init");
  }
  void ShowCoins() override { calls.push_back("ShowCoins"); }
  // Flags are written as words so that an expected list reads as text and a failure shows which
  // flag was wrong.
  void ShowFuel(bool isFull) override { calls.push_back(std::string("ShowFuel ") + (isFull ? "full" : "low")); }
  void ShowMainPanel(bool isEnergyFull, int currency, bool isCoinsPanel) override {
    calls.push_back(std::string("ShowMainPanel ") + (isEnergyFull ? "full " : "low ") + std::to_string(currency) +
                    (isCoinsPanel ? " coins" : " fuel"));
  }
  void HideMainPanel() override { calls.push_back("HideMainPanel"); }
  void RefreshFuelText(std::string count) override { calls.push_back("RefreshFuelText " + count); }
  void RefreshCoinsText(int count) override { calls.push_back("RefreshCoinsText " + std::to_string(count)); }
  void RefreshFuelItems() override { calls.push_back("RefreshFuelItems"); }
  void SetFuelsButtonActive(bool active) override {
    calls.push_back(std::string("SetFuelsButtonActive ") + (active ? "on" : "off"));
  }
  void SetFirstFuelItem(bool isFull) override {
    calls.push_back(std::string("SetFirstFuelItem ") + (isFull ? "full" : "low"));
  }
  void SetVideoWindow(bool turn) override { calls.push_back(std::string("SetVideoWindow ") + (turn ? "on" : "off")); }

  IShopWindowController* controller = nullptr;
  std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// Starts each test with a full tank, no recorded calls and a model already wired to the view.
class ShopWindowModelTest : public garage_testing::GarageTest {
 protected:
  ShopWindowModelTest() {
    Fuel();  // the first run's full tank (50 with the content's prices)
    // The members are built before this body runs, so the model has already recorded its Init; it
    // is dropped here and the tests see just their own calls.
    view.calls.clear();
  }

  // Compares addresses, so the callback must receive the live game state and not a copy. The
  // lambda holds the fixture's pointer and is valid only while the test runs.
  ShopWindowModel::Callback Counting() {
    return [this](ProgressManager::Game& game) {
      ++callbacks;
      EXPECT_EQ(&game, &ProgressManager::game());
    };
  }

  // Must stay declared before the model, which binds to it and calls Init while being constructed.
  FakeView view;
  ShopWindowModel model{view};
  int callbacks = 0;
};

TEST_F(ShopWindowModelTest, WiresTheViewAndOpensOnTheFuelTab) {
  // The fixture's own Init was cleared, so wiring is checked with a second model on the same view.
  ShopWindowModel other(view);
  EXPECT_EQ(view.calls, Calls{"Init"});
  EXPECT_EQ(view.controller, &other);

  view.calls.clear();
  ProgressManager::game().currency = 70;
  // Takes fuel out of the full tank, which turns the expected flag into "low".
  Fuel().GetFuelForRace();
  model.ShowMainPanel(false, ProgressManager::game(), nullptr);
  EXPECT_EQ(view.calls, (Calls{"ShowMainPanel low 70 fuel", "SetFuelsButtonActive on"}));
  EXPECT_FALSE(model.IsClose);

  view.calls.clear();
  model.OnCloseButtonClick();  // no callback to run: nothing breaks
  EXPECT_EQ(view.calls, Calls{"HideMainPanel"});
  EXPECT_TRUE(model.IsClose);
}

TEST_F(ShopWindowModelTest, UnlimitedFuelShowsInfinityAndDisablesThePacks) {
  ProgressManager::game().isInfinite = true;
  model.ShowMainPanel(true, ProgressManager::game(), Counting());
  // The infinity sign comes after the panel is shown, so it replaces whatever fuel count the panel
  // put there.
  EXPECT_EQ(view.calls, (Calls{"ShowMainPanel full 0 coins", "SetFuelsButtonActive off", "RefreshFuelText ∞"}));
  // Opening reports nothing; the callback is for purchases and videos.
  EXPECT_EQ(callbacks, 0);
}

// One row: the state before a single click on a fuel button and everything expected after it.
struct Purchase {
  const char* what;
  const char* button;
  int coinsShort;  // coins below the pack's price (negative: more than it)
  bool emptyTank;
  int coinsAfter;
  // A difference and not a total, since rows start from different fuel levels.
  int fuelAdded;
  Calls calls;
  int callbacks;
};

TEST_F(ShopWindowModelTest, BuysFuelPacksForCoins) {
  // The content's pack 1: 10 fuel for 150 coins; pack 4: 100 for 1200; the tank holds 50.
  const Purchase cases[] = {
      {"exact coins leave none", "1", 0, true, 0, 10,
       {"RefreshFuelText 15", "RefreshCoinsText 0", "SetFirstFuelItem low"}, 1},
      {"one coin short opens the coins tab", "1", 1, true, 149, 0, {"ShowCoins"}, 0},
      {"a full tank goes above its maximum", "4", -5, false, 5, 100,
       {"RefreshFuelText 150", "RefreshCoinsText 5", "SetFirstFuelItem full"}, 1},
      {"no pack 7", "7", -1000, false, 2200, 0, {}, 0},
      {"no pack named by text", "fuel", -1000, false, 2200, 0, {}, 0},
  };
  // All rows share one model and one game state, so each round sets fuel, coins and the callback
  // count again.
  for (const Purchase& c : cases) {
    SCOPED_TRACE(c.what);
    GameEnergyLogic& fuel = Fuel();
    // The low start is 5, so pack 1 gives 5 + 10 = 15; the full start is 50, so pack 4 gives 50 +
    // 100 = 150.
    fuel.SetEnergy(c.emptyTank ? 5 : fuel.GetMaximum());
    // "7" gives index 6 and "fuel" gives 'f' - '1' = 53. Both are past the price list, so the next
    // line falls back to 1200 and the row starts with 1200 + 1000 = 2200 coins.
    const size_t pack = c.button[0] - '1';
    const int price = pack < fuel.Prices().size() ? fuel.Prices()[pack] : 1200;
    ProgressManager::Game& game = ProgressManager::game();
    game.currency = price - c.coinsShort;
    callbacks = 0;
    // Has to come before the click, as it passes in the game state and the callback; its own calls
    // are then cleared.
    model.ShowMainPanel(false, game, Counting());
    view.calls.clear();
    const int before = fuel.Energy();

    model.OnBuyFuelClick(c.button);

    EXPECT_EQ(game.currency, c.coinsAfter);
    EXPECT_EQ(fuel.Energy() - before, c.fuelAdded);
    EXPECT_EQ(view.calls, c.calls);
    EXPECT_EQ(callbacks, c.callbacks);
  }
  // One entry for each of the two rows without a pack; the log is not reset between rows.
  EXPECT_EQ(log().Count("no fuel pack"), 2u);
}

TEST_F(ShopWindowModelTest, APurchaseReachesTheStore) {
  ProgressManager::game().currency = 150;
  model.ShowMainPanel(false, ProgressManager::game(), nullptr);
  model.OnBuyFuelClick("1");
  // Brings back only what reached the store: 150 - 150 coins and 50 + 10 fuel.
  Reload();
  EXPECT_EQ(ProgressManager::game().currency, 0);
  EXPECT_EQ(ProgressManager::game().energy, 60);
}

// The coins paid and the fuel bought reach the file together, at once.
TEST_F(ShopWindowModelTest, APurchaseIsOnDiskAtOnce) {
  OpenSaves(dataDir());
  ProgressManager::game().currency = 150;
  model.ShowMainPanel(false, ProgressManager::game(), nullptr);
  model.OnBuyFuelClick("1");
  // Reads through a separately opened store, so values held just in the running game's memory
  // would not pass.
  const std::string game = engine::SettingsStore::Open(dataDir() / "settings.db")->GetString(kGameKey);
  EXPECT_NE(game.find("<currency>0</currency>"), std::string::npos) << game;
  EXPECT_NE(game.find("<energy>60</energy>"), std::string::npos) << game;
}

TEST_F(ShopWindowModelTest, TheOlderVideoPathOpensTheNoVideoPanelAtMostEveryFifthOfASecond) {
  model.ShowMainPanel(true, ProgressManager::game(), Counting());
  view.calls.clear();
  model.OnBuyCoinsClick("2");
  model.OnBuyCoinsClick("1");
  model.OnBuyCoinsClick("1");  // the same instant: ignored
  EXPECT_EQ(view.calls, Calls{"SetVideoWindow on"});
  // A quarter of a second is longer than the fifth during which clicks are ignored, so the next
  // one opens the panel again.
  RunSeconds(0.25f);
  model.OnBuyCoinsClick("1");
  model.OnCloseVideoWindowButtonClick();
  EXPECT_EQ(view.calls, (Calls{"SetVideoWindow on", "SetVideoWindow on", "SetVideoWindow off"}));

  // A watched older video credits nothing itself: it only refreshes and reports.
  view.calls.clear();
  ProgressManager::game().currency = 30;
  // The 100 passed in must not show up: the text stays at the 30 coins already owned.
  model.VideoAdsIsWatched("None", 100);
  EXPECT_EQ(view.calls, Calls{"RefreshCoinsText 30"});
  EXPECT_EQ(callbacks, 1);
}

TEST_F(ShopWindowModelTest, WithTheDebugBarShownTheVideoIsADeveloperDialog) {
  using Quorva::DebugModule::DebugFacade;
  using Quorva::DebugModule::DebugWindows::ModalWindow;
  // This flag is static and not part of the fixture, so its value is kept and put back on the last
  // line.
  const bool development = DebugFacade::developmentBuild();
  DebugFacade::SetDevelopmentBuild(true);
  ASSERT_TRUE(DebugFacade::Init());
  // The bar has to be showing before ShowVideo is called, otherwise the dialog is not the path
  // taken.
  DebugFacade::instance().OnShow();
  model.ShowMainPanel(true, ProgressManager::game(), Counting());
  view.calls.clear();
  model.ShowVideo();
  ModalWindow& modal = ModalWindow::instance();
  // A negative value means that no dialog is open, and the map lookup below would then throw.
  ASSERT_GE(modal.activeWindow, 0);
  engine::SceneObject& dialog = *modal.dialogMap.at(modal.activeWindow).Object;
  EXPECT_EQ(dialog.transform().Find("QuestionText")->object().GetComponent<engine::UiText>()->text, "Debug video");
  std::vector<std::string> captions;
  engine::Button* watch = nullptr;
  // Captions are gathered in child order, so the comparison also fixes the order of the buttons.
  for (engine::Transform* child : dialog.transform().Find("ButtonPanel")->children()) {
    captions.push_back(child->Find("Text")->object().GetComponent<engine::UiText>()->text);
    if (captions.back() == "Watch") watch = child->object().GetComponent<engine::Button>();
  }
  EXPECT_EQ(captions, (Calls{"Watch", "Cancel"}));
  EXPECT_TRUE(view.calls.empty()) << "no ad is asked for";
  ASSERT_NE(watch, nullptr);
  // Watching counts as an earned video: it reports once and closes the dialog, which returns the
  // active window to -1.
  watch->Click();
  EXPECT_EQ(callbacks, 1);
  EXPECT_EQ(modal.activeWindow, -1);
  DebugFacade::SetDevelopmentBuild(development);
}

}  // namespace
