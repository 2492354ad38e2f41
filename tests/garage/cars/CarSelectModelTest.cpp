/*
 * Checks the car selection's rules without its widgets: the figures on a car's panel, ownership
 * and prices, what can be upgraded, and what a press on a car does. A test writes the progress
 * records first, then starts the model in a bare world for one frame, because entering reads the
 * progress and may itself buy car 1. Presses go through CarSellected, and the outcome is read from
 * the progress, the store, the scene asked for and the hooks a recording subclass writes down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flow/GameManager.h"
#include "core/progress/CarsDefaultUpgrades.h"
#include "garage/cars/CarSelectModel.h"
#include "tests/garage/GarageFixture.h"
#include "tests/support/SceneAsked.h"

namespace {

using testing_support::SceneAsked;

/// The car selection's logic with its hooks written down.
class Select final : public CarSelectModel {
 public:
  // The hooks write their arguments into one string, so a single comparison checks which hook ran,
  // with what, and that no other listed hook ran.
  void NoEnoughtCups(int need, int have) override {
    calls.push_back("cups " + std::to_string(need) + "/" + std::to_string(have));
  }
  void CompleatNemesis(int progress, int max) override {
    calls.push_back("nemesis " + std::to_string(progress) + "/" + std::to_string(max));
  }
  // Counted apart from the calls, because entering refreshes too and would otherwise show up in
  // every exact comparison of the list.
  void TempRefresh() override { ++refreshes; }
  void ShowCoinsPanel() override { calls.push_back("coins"); }
  std::vector<std::string> calls;
  int refreshes = 0;
};

// Works on the fixture's fresh progress, in which cars 0, 2 and 3 are owned and cars 1 and 4 are
// not.
class CarSelectModelTest : public garage_testing::GarageTest {
 protected:
  /// Starts the car selection over the progress set up so far.
  Select& Enter() {
    // The world owns the component, so a test that resets the world has to call Enter again and
    // use the new reference. The one frame lets the component start.
    select = world().CreateObject("CarSelect").AddComponent<Select>();
    RunFrames(1);
    return *select;
  }
  // Gives the record itself, not a copy, so a test sets flags straight on it. Packs and levels
  // count from 1.
  static ProgressManager::LevelInfo& Level(int pack, int level) { return ProgressManager::levels().Pack(pack).Level(level); }

  Select* select = nullptr;
};

TEST_F(CarSelectModelTest, FiguresTakeStartValuesAtLevelZeroAndTheTableAbove) {
  CarsValues::StartData start;
  start._engine.MaxSpeed = 250.9f;
  start._turbo.MaxValue = 100;
  start._health.BaseValue = 59;
  start._rockets._Rocket = CarsValues::Rocket{};
  start._rockets._Rocket->dmg = 12.7f;
  start._rockets._Rocket->number = 3;
  CarData upgrades;
  upgrades.Engine = {380, 420, 0, 0, 0, 0};
  upgrades.Turbo = {130, 0, 0, 0, 0, 0};
  upgrades.Health = {0, 0, 99.5f, 0, 0, 0};
  // Table index 1 belongs to weapon 2, as index 1 of Engine (420) belongs to engine level 2: level
  // n reads entry n - 1, and level 0 reads the start data.
  upgrades.Rockets[1] = CarData::Rocket{"", 4, 25};

  struct Case {
    int engine, nitro, armor, weapon;
    int engineChar, turboChar, healthChar, rocketChar;
  };
  // Fractions are cut, not rounded: a start speed of 250.9 shows 2 and the table's 420 shows 4.
  // The rockets fit damage times number over ten: 12.7 * 3 = 38.1 shows 3, 4 * 25 = 100 shows 10.
  // An engine level of -1 counts as level 0.
  for (const Case& c : {Case{0, 0, 0, 0, 2, 10, 2, 3}, Case{2, 1, 3, 2, 4, 40, 4, 10}, Case{-1, 0, 0, 0, 2, 10, 2, 3}}) {
    ProgressManager::CarUpgrades record;
    record.engineActLev = c.engine, record.nitroActLev = c.nitro, record.armorActLev = c.armor;
    record.activeWeapon = c.weapon;
    CarSelectModel::CarInfoPanel panel;
    CarSelectModel::CarChar(panel, start, upgrades, record);
    EXPECT_EQ(panel.EngineChar, c.engineChar) << c.engine;
    EXPECT_EQ(panel.TurboChar, c.turboChar) << c.nitro;
    EXPECT_EQ(panel.HealthChar, c.healthChar) << c.armor;
    EXPECT_EQ(panel.RocketChar, c.rocketChar) << c.weapon;
  }
}

TEST_F(CarSelectModelTest, RecordsShowOwnershipPricesAndWhatCanBeUpgraded) {
  // Set before entering, because the panel records are filled on entry; the later checks call
  // isUpgradeAvalible, which looks at the progress as it is then.
  ProgressManager::game().currency = 0;
  Select& s = Enter();
  ASSERT_EQ(s.CarsInfo.size(), 5u);
  EXPECT_EQ(GameManager::instance().currentState, GameManager::gameState::CarSelect);
  for (int car : {0, 2, 3}) EXPECT_TRUE(s.CarsInfo[car].isBuyed) << car;
  EXPECT_FALSE(s.CarsInfo[1].isBuyed);
  EXPECT_FALSE(s.CarsInfo[4].isBuyed);
  EXPECT_EQ(s.CarsInfo[1].CoinsPrice, s.PriceData[1].CarPrice);
  EXPECT_EQ(s.CarsInfo[4].CupsPrice, s.PriceData[4].CarCups);
  EXPECT_FALSE(s.CarsInfo[0].isUpgradeAvalible) << "no coins";

  // Exactly the price of the next absorber level, so having just enough coins must count as
  // enough.
  ProgressManager::game().currency = s.PriceData[0].Absorbers[1];
  EXPECT_TRUE(s.isUpgradeAvalible(0));
  ProgressManager::CarUpgrades& car = ProgressManager::cars()[0];
  car.boughtAbsorbers = 5;  // the top: a ram or decal at that price may still be bought
  ProgressManager::game().currency = 1;
  EXPECT_FALSE(s.isUpgradeAvalible(0));
  ProgressManager::game().currency = 100000;
  // Back to an empty record, then every level at its top of 5 and all four decals and rams bought,
  // so that plenty of coins still finds nothing for sale.
  car = ProgressManager::CarUpgrades{};
  car.engineActLev = car.armorActLev = car.nitroActLev = car.boughtWheels = car.boughtAbsorbers = car.boughtWeapons = 5;
  car.boughtDecals.assign(4, true);
  car.ramSkiner.assign(4, 1);
  EXPECT_FALSE(s.isUpgradeAvalible(0)) << "everything bought";
  // A ram entry of -1 is one not bought yet; this single entry turns the answer round.
  car.ramSkiner[3] = -1;
  EXPECT_TRUE(s.isUpgradeAvalible(0));
}

TEST_F(CarSelectModelTest, CarsTwoAndThreeMarkNoUpgradeTheirGarageCannotSell) {
  // Their standard outfit is the top of every level with every ram; their decals are blocked in
  // the garage, so however many coins there are, nothing is left to buy.
  CarsDefaultUpgrades::instance().UpdateSettings();
  ProgressManager::game().currency = 100000;
  Select& s = Enter();
  for (int car : {2, 3}) {
    // Asked both directly and through the record filled on entry, which is what a panel shows.
    EXPECT_FALSE(s.isUpgradeAvalible(car)) << car;
    EXPECT_FALSE(s.CarsInfo[car].isUpgradeAvalible) << car;
  }
}

TEST_F(CarSelectModelTest, CarOneIsHighlightedAfterLevelEightButLockedUntilNine) {
  Level(2, 8).isMissionWin = true;
  ProgressManager::game().currency = 100000;
  // Only level 8 is won here, so entering does not buy car 1 although the coins would do. Level 9
  // is set after the entry, which leaves the buying to the press.
  Select& s = Enter();
  EXPECT_TRUE(s.CarsInfo[1].isPurchaseAvalible);
  s.CarSellected(1);
  // The second figure counts first places, not wins: winning level 8 leaves it at 0.
  EXPECT_EQ(s.calls, std::vector<std::string>{"cups " + std::to_string(s.PriceData[1].CarCups) + "/0"});
  EXPECT_FALSE(ProgressManager::game().boughtCars[1]);
  EXPECT_EQ(ProgressManager::game().currency, 100000);

  s.calls.clear();
  Level(2, 9).isFirstPlace = true;
  const int price = s.PriceData[1].CarPrice;
  // One coin short: the press asks for coins and must leave the car unbought.
  ProgressManager::game().currency = price - 1;
  s.CarSellected(1);
  EXPECT_EQ(s.calls, std::vector<std::string>{"coins"});
  EXPECT_FALSE(ProgressManager::game().boughtCars[1]);

  // The 7 coins over show that exactly the price is taken, and that the second press, which opens
  // the garage, takes nothing more.
  ProgressManager::game().currency = price + 7;
  s.CarSellected(1);
  EXPECT_TRUE(ProgressManager::game().boughtCars[1]);
  EXPECT_EQ(ProgressManager::game().activeCar, 1) << "active at once";
  EXPECT_EQ(ProgressManager::game().currency, 7);
  EXPECT_FALSE(SceneAsked("ShopNew 2")) << "still on the car selection";
  s.CarSellected(1);
  EXPECT_TRUE(SceneAsked("ShopNew 2"));
  EXPECT_EQ(ProgressManager::game().currency, 7);
}

TEST_F(CarSelectModelTest, EnteringBuysCarOneOnceWithExactlyItsPrice) {
  Level(2, 9).isMissionWin = true;
  const int price = 5000;  // the content's price of car 1, checked below
  ProgressManager::game().currency = price;
  Select& s = Enter();
  ASSERT_EQ(s.PriceData[1].CarPrice, price);
  EXPECT_TRUE(ProgressManager::game().boughtCars[1]);
  EXPECT_EQ(ProgressManager::game().currency, 0);
  EXPECT_EQ(ProgressManager::game().activeCar, 0) << "not made active";
  // One refresh for the entry itself and one more for the purchase; the later entry, which buys
  // nothing, has just the first.
  EXPECT_EQ(s.refreshes, 2);

  Reload();
  EXPECT_TRUE(ProgressManager::game().boughtCars[1]) << "saved";
  // The full price is put back after the reload, so a second purchase would be affordable and
  // would show as a currency of 0.
  ProgressManager::game().currency = price;
  ResetWorld();
  Select& again = Enter();
  EXPECT_EQ(ProgressManager::game().currency, price) << "charged once";
  EXPECT_EQ(again.refreshes, 1);
}

TEST_F(CarSelectModelTest, CarFourShowsTheTournamentProgress) {
  for (int l = 1; l <= 5; ++l) Level(5, l).isComplete = true;
  Level(5, 12).isComplete = true;  // past the counted slots
  Select& s = Enter();
  s.CarSellected(4);
  // Five completed levels count, while level 12 adds nothing to the 5 although the shown maximum
  // is 14.
  EXPECT_EQ(s.calls, std::vector<std::string>{"nemesis 5/14"});
  EXPECT_FALSE(SceneAsked("ShopNew 2"));
}

TEST_F(CarSelectModelTest, PickingAnOwnedCarOpensItsGarageAndMarksItClicked) {
  Select& s = Enter();
  const std::string key = std::string(CarSelectModel::kUnlockedClickedKey) + "3";
  // Entering alone must not mark the car; the key, which ends in the car's index, appears with the
  // press.
  EXPECT_FALSE(store().HasKey(key));
  s.CarSellected(3);
  EXPECT_EQ(ProgressManager::game().activeCar, 3);
  EXPECT_EQ(ProgressManager::game().RealActiveCar, 3);
  EXPECT_EQ(store().GetInt(key), 1);
  EXPECT_TRUE(SceneAsked("ShopNew 2"));
  s.Back();
  EXPECT_EQ(GameManager::instance().nextScene(), "Levels");
}

TEST_F(CarSelectModelTest, TotalsCountStarsAndCupsOverAllFivePacks) {
  // Stars come from isMissionWin and cups from isFirstPlace, each flag on its own: 1-1 gives only
  // a star, 4-12 only a cup, 5-3 both, which makes two of each.
  Level(1, 1).isMissionWin = true;
  Level(5, 3).isMissionWin = true;
  Level(5, 3).isFirstPlace = true;
  Level(4, 12).isFirstPlace = true;
  Select& s = Enter();
  EXPECT_EQ(s.TotalStars(), 2);
  EXPECT_EQ(s.TotalCups(), 2);
}

}  // namespace
