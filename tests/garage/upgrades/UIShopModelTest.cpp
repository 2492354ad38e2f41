/*
 * Runs the garage's purchase and start logic without widgets: a subclass of the model records
 * which tab of the coins panel it would open, and the tests compare coins, levels, sounds and
 * requested scenes after a call. Coins, levels and car records live in ProgressManager's shared
 * state, which a test writes directly before it calls the model. The model holds a pointer to one
 * car's record, so the fixture runs a frame to fill it, and AutoInit has to follow a change of car
 * or of the opened store. Starting a race is delayed, so the Play tests step time forward before
 * they look for a scene.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/flow/GameManager.h"
#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "garage/upgrades/UIShopModel.h"
#include "tests/garage/GarageFixture.h"
#include "tests/support/KillRounds.h"
#include "tests/support/SceneAsked.h"

namespace {

using testing_support::SceneAsked;

using Car = ProgressManager::CarUpgrades;

/// The garage's logic with its coins-panel hook written down.
class Shop final : public UIShopModel {
 public:
  // Calls are kept in order, true as "coins" and false as "fuel", so a test can check both which
  // tab opened and how often.
  void ShowCoinsPanel(bool isCoins) override { panels.push_back(isCoins ? "coins" : "fuel"); }
  std::vector<std::string> panels;
};

class UIShopModelTest : public garage_testing::GarageTest {
 protected:
  UIShopModelTest() {
    Fuel();
    shop = world().CreateObject("Shop").AddComponent<Shop>();
    RunFrames(1);  // starts it: the active car's table and record
  }

  static bool Playing(const char* sound) { return QRVA::AudioManager::instance().IsSoundPlaying(std::string(sound)); }
  // Looks the record up by the active car at the moment of the call; a reference kept from it
  // stays on that car when activeCar changes later.
  static Car& Record() { return ProgressManager::cars()[ProgressManager::game().activeCar]; }

  // A plain pointer to a component made through the world's object; the fixture never deletes it.
  Shop* shop = nullptr;
};

// One row per upgradable part. The member pointers let a single test body read and write different
// fields of the same record.
struct Kind {
  const char* name;
  bool (*can)(const UIShopModel&);
  bool (*buy)(UIShopModel&);
  // The level bought so far, which is also the index of the price last paid.
  int Car::*level;
  int Car::*fitted;  // nullptr: no fitted field
  // Indexed by the level being bought: going from 2 to 3 costs entry 3, and the last index is the
  // top level.
  const std::vector<int> ShopData::*prices;
};

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// Kind. Absorbers, wheels and rockets keep the bought level and the fitted part in separate
// fields, so their rows name both.
const Kind kKinds[] = {
    {"engine", [](const UIShopModel& m) { return m.CanEngineUpgrade(); },
     [](UIShopModel& m) { return m.EngineUpgrade(); }, &Car::engineActLev, nullptr, &ShopData::Engine},
    {"armor", [](const UIShopModel& m) { return m.CanHealthUpgrade(); },
     [](UIShopModel& m) { return m.HealthUpgrade(); }, &Car::armorActLev, nullptr, &ShopData::Armor},
    {"absorbers", [](const UIShopModel& m) { return m.CanAbsorbUpgrade(); },
     [](UIShopModel& m) { return m.AbsorbUpgrade(); }, &Car::boughtAbsorbers,
     &Car::activeAbsorber, &ShopData::Absorbers},
    {"nitro", [](const UIShopModel& m) { return m.CanNitroUpgrade(); },
     [](UIShopModel& m) { return m.NitroUpgrade(); }, &Car::nitroActLev, nullptr, &ShopData::Nitro},
    {"wheels", [](const UIShopModel& m) { return m.CanWheelsUpgrade(); },
     [](UIShopModel& m) { return m.WheelsUpgrade(); }, &Car::boughtWheels, &Car::activeWheel,
     &ShopData::Wheels},
    {"rockets", [](const UIShopModel& m) { return m.CanRocketsUpgrade(); },
     [](UIShopModel& m) { return m.RocketsUpgrade(); }, &Car::boughtWeapons,
     &Car::activeWeapon, &ShopData::Weapons},
};

// Takes each part through three states in turn: one coin short, the exact price, and the top level
// with plenty of coins.
TEST_F(UIShopModelTest, EachKindBuysWithExactCoinsRefusesOneShortAndStopsAtTheTop) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    Car& car = Record();
    // Wipes what the previous kind bought, so the comparison of whole records below starts from
    // defaults plus this kind's fields.
    car = Car{};
    car.*kind.level = 2;
    if (kind.fitted) car.*kind.fitted = 1;  // an older part fitted: buying fits the new one
    const int price = (shop->CarInfo.PriceData.*kind.prices)[3];
    // With a price of 0 the next step would set -1 coins and say nothing about being one short.
    ASSERT_GT(price, 0);

    // One coin short: the refusal must open the coins tab and leave level and coins as they were.
    ProgressManager::game().currency = price - 1;
    shop->panels.clear();
    EXPECT_FALSE(kind.can(*shop));
    EXPECT_FALSE(kind.buy(*shop));
    EXPECT_EQ(shop->panels, std::vector<std::string>{"coins"});
    EXPECT_TRUE(Playing("btn_push"));
    EXPECT_EQ(car.*kind.level, 2);
    EXPECT_EQ(ProgressManager::game().currency, price - 1);

    ProgressManager::game().currency = price;
    EXPECT_TRUE(kind.can(*shop));
    // The whole record is copied before buying and compared afterwards, so a purchase that touched
    // another part's field would fail here too.
    Car expected = car;
    expected.*kind.level = 3;
    if (kind.fitted) expected.*kind.fitted = 3;
    EXPECT_TRUE(kind.buy(*shop));
    EXPECT_EQ(car, expected) << "only the level and its fitted field change";
    EXPECT_EQ(ProgressManager::game().currency, 0);
    EXPECT_TRUE(Playing("shop_upgrade"));

    // Entry and level share a number, so a table of six prices ends at level 5.
    const int top = static_cast<int>((shop->CarInfo.PriceData.*kind.prices).size()) - 1;
    car.*kind.level = top;
    // Coins are plentiful here, so the refusal can come from the level alone; the panel list is
    // emptied to show that no tab opens.
    ProgressManager::game().currency = 1000000;
    shop->panels.clear();
    EXPECT_FALSE(kind.can(*shop));
    EXPECT_FALSE(kind.buy(*shop));
    EXPECT_TRUE(shop->panels.empty()) << "the top level opens no coins tab";
    EXPECT_EQ(ProgressManager::game().currency, 1000000);
  }
}

TEST_F(UIShopModelTest, PurchasesAreSavedAndMarkTheFirstUpgradeOnce) {
  ProgressManager::game().currency = 5000;
  // The 0 is the default returned while the key has not been written.
  EXPECT_EQ(store().GetInt(UIShopModel::kFirstUpgradeKey, 0), 0);
  ASSERT_TRUE(shop->EngineUpgrade());
  EXPECT_EQ(store().GetInt(UIShopModel::kFirstUpgradeKey, 0), 1);
  ASSERT_TRUE(shop->NitroUpgrade());
  // Still 1 after a second purchase: the key is a mark and does not count purchases.
  EXPECT_EQ(store().GetInt(UIShopModel::kFirstUpgradeKey, 0), 1);

  Reload();  // what the store holds is what was bought
  EXPECT_EQ(ProgressManager::cars()[0].engineActLev, 1);
  EXPECT_EQ(ProgressManager::cars()[0].nitroActLev, 1);
  // Checks just that something was paid; exact amounts are covered by the test over all kinds.
  EXPECT_LT(ProgressManager::game().currency, 5000);
}

// A process buying one engine level after another is killed at random moments: the saves it
// leaves hold each level with its coins paid, or neither.
TEST_F(UIShopModelTest, AKilledPurchaseKeepsTheLevelAndItsPriceOrNeither) {
  constexpr int kKills = testing_support::kKillRounds;
  // Has to cover the sum of all engine prices, because a refused purchase ends the buying process
  // with an error.
  constexpr int kCoins = 1000000;
  const auto path = dataDir() / "purchase" / "settings.db";
  // Copied by value, so the expected sums do not depend on CarInfo, which AutoInit fills again.
  const std::vector<int> prices = shop->CarInfo.PriceData.Engine;
  const int top = static_cast<int>(prices.size()) - 1;
  // top - 1 is handed to KillRounds, so this keeps that argument at 2 or more.
  ASSERT_GE(top, 3);
  // Opens the saves in a folder of their own, apart from the store the fixture works with.
  auto open = [&] { OpenSaves(path.parent_path()); };
  // The three callbacks prepare fresh saves, buy level after level while reporting progress, and
  // judge what the saves hold afterwards.
  const testing_support::KillTally tally = testing_support::KillRounds(
      kKills, 20261219, top - 1, 3000,
      [&] {
        // The store is taken out before its folder is deleted, and a new one is then opened on the
        // empty path.
        engine::SettingsStore::Install(nullptr);
        std::filesystem::remove_all(path.parent_path());
        open();
        ProgressManager::game().currency = kCoins;
        ProgressManager::SaveAll();
        engine::SettingsStore::Install(nullptr);
      },
      [&](const std::function<void()>& report) {
        open();
        shop->AutoInit();  // the car record of the store just opened
        for (int level = 1; level <= top; ++level) {
          // _exit ends the process at once, without static destructors or exit handlers. The
          // report comes after the purchase has returned, so it never runs ahead of the levels
          // bought.
          if (!shop->EngineUpgrade()) _exit(5);
          report();
        }
      },
      [&] {
        open();
        const int level = ProgressManager::cars()[0].engineActLev;
        int expected = kCoins;
        // Level 2 must leave kCoins - prices[1] - prices[2], and level 0 the full kCoins. The
        // bound on top keeps the index inside the table whatever level was read.
        for (int l = 1; l <= level && l <= top; ++l) expected -= prices[l];
        const bool whole = ProgressManager::game().currency == expected;
        EXPECT_TRUE(whole) << "engine level " << level << ", " << ProgressManager::game().currency << " coins";
        return whole;
      });
  // Neither the store of the last round nor the progress loaded from it may outlive the test.
  engine::SettingsStore::Install(nullptr);
  ProgressBase<ProgressManager>::ResetInstance();
  EXPECT_EQ(tally.rounds, kKills);
  EXPECT_EQ(tally.torn, 0) << "of " << tally.rounds << " kills";
  EXPECT_GT(tally.booked, 0);
}

TEST_F(UIShopModelTest, RamsAndDecals) {
  Car& car = Record();
  const ShopData& prices = shop->CarInfo.PriceData;

  // Rams and decals are priced by their own number, not by a level: entry 2 is the price of ram 2.
  ProgressManager::game().currency = prices.Ram1[2];
  EXPECT_TRUE(shop->RamUpgrade(2));
  // -1 stands for a ram not owned; buying ram 2 writes 1 at index 2 and leaves the others.
  EXPECT_EQ(car.ramSkiner, (std::vector<int>{-1, -1, 1, -1}));
  EXPECT_EQ(ProgressManager::game().currency, 0);
  EXPECT_TRUE(shop->RamUpgrade(2)) << "an owned ram is just owned";
  EXPECT_TRUE(Playing("btn_push"));
  EXPECT_EQ(ProgressManager::game().currency, 0);
  EXPECT_TRUE(shop->panels.empty());
  EXPECT_FALSE(shop->RamUpgrade(1));
  EXPECT_EQ(shop->panels, std::vector<std::string>{"coins"});
  // There are four rams, 0 to 3. A number beyond them is refused without opening the coins tab, so
  // the panel count stays at 1.
  EXPECT_FALSE(shop->RamUpgrade(4)) << "no such ram";
  EXPECT_EQ(shop->panels.size(), 1u);

  shop->panels.clear();
  EXPECT_EQ(car.activeDecal, -1);
  // Exactly enough for both decals, so putting decal 1 back on later happens with 0 coins.
  ProgressManager::game().currency = prices.Decals[1] + prices.Decals[3];
  EXPECT_TRUE(shop->DecalUpgrade(1));
  EXPECT_EQ(car.activeDecal, 1) << "the first decal goes on at once";
  EXPECT_TRUE(shop->DecalUpgrade(3));
  EXPECT_EQ(car.activeDecal, 3);
  EXPECT_EQ(ProgressManager::game().currency, 0);
  // CanDecalUpgrade answers whether the decal can be bought, so it is false for an owned one
  // although DecalUpgrade still succeeds and fits it.
  EXPECT_FALSE(shop->CanDecalUpgrade(1)) << "owned";
  EXPECT_TRUE(shop->DecalUpgrade(1)) << "an owned decal goes back on for free";
  EXPECT_EQ(car.activeDecal, 1);
  EXPECT_TRUE(Playing("shop_painting"));
  EXPECT_EQ(car.boughtDecals, (std::vector<bool>{false, true, false, true}));
  // Decal 0 is not owned and there are no coins left: the call is refused and the fitted decal
  // stays on.
  EXPECT_FALSE(shop->DecalUpgrade(0));
  EXPECT_EQ(shop->panels, std::vector<std::string>{"coins"});
  EXPECT_EQ(car.activeDecal, 1);
}

TEST_F(UIShopModelTest, MechanicValueCountsCarZeroAndWhatWasAddedToCarsOneAndFour) {
  std::vector<Car>& cars = ProgressManager::cars();
  // Car 0 counts in full: 2 + 3 + 1 = 6.
  cars[0].armorActLev = 2, cars[0].engineActLev = 3, cars[0].nitroActLev = 1;
  cars[1].engineActLev = 6;  // car 1's delivered levels, not bought yet
  cars[2].engineActLev = 5;  // cars 2 and 3 never count
  EXPECT_EQ(UIShopModel::MechanicValue(), 6);
  // Once car 1 is owned its 6 engine levels still add nothing, since they came with the car; the 2
  // wheel levels set next bring 6 to 8.
  ProgressManager::game().boughtCars[1] = true;
  EXPECT_EQ(UIShopModel::MechanicValue(), 6);
  cars[1].boughtWheels = 2;
  EXPECT_EQ(UIShopModel::MechanicValue(), 8);
  ProgressManager::game().boughtCars[4] = true;
  // Car 4's levels sum to 25 but raise the value just from 8 to 9, the rest being counted as
  // delivered with the car.
  cars[4].armorActLev = 5, cars[4].engineActLev = 5, cars[4].nitroActLev = 5, cars[4].boughtWheels = 5,
  cars[4].boughtAbsorbers = 5;
  EXPECT_EQ(UIShopModel::MechanicValue(), 9);
}

TEST_F(UIShopModelTest, PlayChargesOneRaceAndLoadsItsSceneOnceEvenWhenTappedTwice) {
  ProgressManager::levels().active_pack = 2;
  ProgressManager::levels().active_level = 4;
  // Pack and level numbers start at 1 and the lists at 0, so pack 2, level 4 is
  // packs[1].levels[3]. The scene name joins the pack number and that entry's baseLevel.
  const int base = Config::Load<GameData>("LevelData").packs[1].levels[3].baseLevel;
  const std::string scene = "2_" + std::to_string(base);
  const int fuel = Fuel().Energy();

  shop->OnPlayBtnClick();
  // 0.2 seconds is inside the half-second delay, so the second tap meets a pending start; the 0.5
  // seconds run later bring the total to 0.7 and past it.
  RunSeconds(0.2f);
  shop->OnPlayBtnClick();  // the other Play button, while the start is pending
  EXPECT_EQ(Fuel().Energy(), fuel - Fuel().energyConfig.eachStart);
  EXPECT_FALSE(SceneAsked(scene)) << "half a second first";
  EXPECT_TRUE(shop->panels.empty());
  RunSeconds(0.5f);
  EXPECT_TRUE(SceneAsked(scene));
  EXPECT_EQ(Fuel().Energy(), fuel - Fuel().energyConfig.eachStart) << "one race charged";
  // Gives a second start, had the second tap queued one, time to show up.
  RunSeconds(1);
  EXPECT_TRUE(SceneAsked(scene));
  EXPECT_EQ(world().activeSceneName(), "Preloader") << "the race through the loading screen (the garage is gone)";
}

TEST_F(UIShopModelTest, ShortFuelOpensTheFuelTab) {
  while (Fuel().isEnoughForRace()) Fuel().GetFuelForRace();
  // What is left may be above zero, just too little for one race.
  const int fuel = Fuel().Energy();
  shop->OnPlayBtnClick();
  EXPECT_EQ(shop->panels, std::vector<std::string>{"fuel"});
  EXPECT_TRUE(Playing("no_oil_to_start"));
  RunSeconds(1);
  EXPECT_TRUE(testing_support::NoSceneAsked());
  EXPECT_EQ(Fuel().Energy(), fuel);
}

TEST_F(UIShopModelTest, TheTournamentAsksForAVideoInPlaceOfFuel) {
  ProgressManager::levels().active_pack = 5;
  ProgressManager::levels().active_level = 1;
  const std::string scene = "5_" + std::to_string(Config::Load<GameData>("LevelData").packs[4].levels[0].baseLevel);
  const int fuel = Fuel().Energy();

  videoEarned = false;
  shop->OnPlayBtnClick();
  RunSeconds(1);
  EXPECT_EQ(videosAsked, 1);
  EXPECT_FALSE(SceneAsked(scene));
  // If the flag stayed set, the next tap would be ignored and the second half of the test could
  // not run.
  EXPECT_FALSE(shop->startPending()) << "Play works again after a video without reward";

  videoEarned = true;
  shop->OnPlayBtnClick();
  shop->OnPlayBtnClick();
  EXPECT_EQ(videosAsked, 2) << "no second video while the start is pending";
  RunSeconds(1);
  EXPECT_TRUE(SceneAsked(scene));
  EXPECT_EQ(Fuel().Energy(), fuel);
}

TEST_F(UIShopModelTest, FromTheMenuTheLastLevelNineStartsAsEight) {
  ProgressManager::Levels& levels = ProgressManager::levels();
  // With packs 1 to 3 fully open, the last available level is pack 3, level 9.
  for (int p = 1; p <= 3; ++p) {
    OpenPack(p);
    for (int l = 1; l <= 9; ++l) levels.Pack(p).Level(l).isOpen = true;
  }
  uint8_t pack = 0, level = 0;
  levels.SetActiveLastAvailable(pack, level);
  ASSERT_EQ(pack, 3);
  ASSERT_EQ(level, 9);
  // The order matters: entering Shop straight from Menu is the situation under test.
  GameManager::instance().OnStateChange(GameManager::gameState::Menu);
  GameManager::instance().OnStateChange(GameManager::gameState::Shop);

  shop->OnPlayBtnClick();
  RunSeconds(1);
  const int base = Config::Load<GameData>("LevelData").packs[2].levels[7].baseLevel;
  EXPECT_TRUE(SceneAsked("3_" + std::to_string(base)));
  // Reading the store again shows that level 8 was saved as the active one, not merely used for
  // the scene name.
  Reload();
  EXPECT_EQ(ProgressManager::levels().active_pack, 3);
  EXPECT_EQ(ProgressManager::levels().active_level, 8);
}

TEST_F(UIShopModelTest, BackLeadsToTheMapOnlyForAWaitingTournamentRace) {
  struct Case {
    bool isTurnire, selected;
    const char* scene;
  };
  for (const Case& c : {Case{true, true, "Levels"}, Case{true, false, "CarSelect"}, Case{false, true, "CarSelect"},
                        Case{false, false, "CarSelect"}}) {
    // Clears the previous case's request, which could otherwise satisfy this one, as three cases
    // expect the same scene.
    log().Clear();
    GameManager::instance().SetNextScene("");
    ProgressManager::levels().isTurnire = c.isTurnire;
    ProgressManager::game().activeLevelSelected = c.selected;
    shop->Back();
    // A scene of the content is waited for by the loading screen; one not made yet is refused.
    if (world().CanLoadScene(c.scene))
      EXPECT_EQ(GameManager::instance().nextScene(), c.scene) << c.isTurnire << c.selected;
    else
      EXPECT_TRUE(SceneAsked(c.scene)) << c.isTurnire << c.selected;
  }
}

TEST_F(UIShopModelTest, StartsOnTheActiveCarAndNamesIt) {
  EXPECT_EQ(GameManager::instance().currentState, GameManager::gameState::Shop);
  // Compares addresses: CarInfo refers to the record in ProgressManager's list, so purchases write
  // to the saved car and not to a copy.
  EXPECT_EQ(shop->CarInfo.CarUpgrades, &ProgressManager::cars()[0]);
  EXPECT_EQ(shop->CarInfo.Name, shop->CarInfo.PriceData.CarName);
  EXPECT_EQ(shop->ActiveCarName(), "monstro");
  ProgressManager::game().activeCar = 4;
  shop->AutoInit();
  EXPECT_EQ(shop->CarInfo.CarUpgrades, &ProgressManager::cars()[4]);
  EXPECT_EQ(shop->ActiveCarName(), "defender");
  ProgressManager::game().activeCar = 7;
  EXPECT_EQ(shop->ActiveCarName(), "");
}

}  // namespace
