/*
 * Checks when UpgragesChecker reports that the player can pay for an upgrade, using price tables
 * made here instead of the game's. The fixture writes one XML table per car into a temporary
 * content folder that stands in for the real one. Tests change the tables in memory, and a change
 * counts only after WriteTables has put it into the files. Coins, levels and bought cars are set
 * directly in ProgressManager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/progress/ProgressManager.h"
#include "core/tables/ShopData.h"
#include "core/progress/UpgragesChecker.h"
#include "engine/xml/Xml.h"
#include "tests/support/ProgressFixture.h"

namespace {

// Far above the 500 coins each test starts with. Tests also use it as a purse: one coin less pays
// for everything except the dear prices.
constexpr int kDear = 1'000'000;

/// Price tables of our own for cars 0 to 4: every price out of reach unless a test lowers it.
class UpgradeCheckTest : public testing_support::ProgressTest {
 protected:
  // The content swap is a member, so it is already in place when this body runs. The folder must
  // be made first, because an ofstream does not create missing directories.
  UpgradeCheckTest() {
    std::filesystem::create_directories(dataDir() / "content" / "tables");
    for (ShopData& table : tables_) table = DearTable();
    WriteTables();
    ProgressManager::game().currency = 500;
  }

  // Each list keeps its length and only its prices change, so the number of levels stays that of a
  // default ShopData.
  static ShopData DearTable() {
    ShopData table;
    for (std::vector<int>* prices : {&table.Engine, &table.Armor, &table.Absorbers, &table.Nitro, &table.Wheels,
                                     &table.Weapons, &table.Ram1, &table.Ram2, &table.Colors, &table.Decals})
      prices->assign(prices->size(), kDear);
    return table;
  }

  void WriteTables() {
    // Each stream is a temporary that closes at the end of its statement, so the files are
    // complete before the checker looks at them.
    for (int car = 0; car < 5; ++car)
      std::ofstream(dataDir() / "content" / "tables" / ("ShopPricesCar" + std::to_string(car) + ".xml"))
          << engine::Xml::Serialize(tables_[car]);
  }

  ShopData tables_[5];
  testing_support::ContentSwap content_{dataDir() / "content"};
};

TEST_F(UpgradeCheckTest, EachNextLevelAndEveryRamNotOwnedCountsWhenTheCoinsPayIt) {
  using Car = ProgressManager::CarUpgrades;
  struct Case {
    const char* what;
    std::vector<int> ShopData::*prices;
    int Car::*level;  // none for the rams
  };
  const Case cases[] = {
      {"engine", &ShopData::Engine, &Car::engineActLev},     {"armor", &ShopData::Armor, &Car::armorActLev},
      {"absorbers", &ShopData::Absorbers, &Car::boughtAbsorbers}, {"turbo", &ShopData::Nitro, &Car::nitroActLev},
      {"wheels", &ShopData::Wheels, &Car::boughtWheels},     {"weapons", &ShopData::Weapons, &Car::boughtWeapons},
      {"ram", &ShopData::Ram1, nullptr},
  };
  // The baseline: with nothing affordable the answer is false, so each true below comes from the
  // one price lowered.
  EXPECT_FALSE(UpgragesChecker::IsAnyUpgradeAvailable(0, false));
  for (const Case& c : cases) {
    // Table and car both start afresh, or the cheap price or level of the previous row would still
    // count.
    tables_[0] = DearTable();
    Car& car = ProgressManager::cars()[0];
    car = Car();
    (tables_[0].*c.prices)[c.level ? 3 : 2] = 500;
    // At level 2 the next price is index 3, the one set to 500. A ram has no level, so index 2 is
    // simply a ram not yet owned.
    if (c.level) car.*c.level = 2;
    WriteTables();
    EXPECT_TRUE(UpgragesChecker::IsAnyUpgradeAvailable(0, false)) << c.what;

    ProgressManager::game().currency = 499;
    EXPECT_FALSE(UpgragesChecker::IsAnyUpgradeAvailable(0, false)) << c.what << ": one coin short";
    ProgressManager::game().currency = 500;
    // At level 3 the next price is index 4, which is dear again; owning ram 2 likewise leaves only
    // dear rams.
    if (c.level) car.*c.level = 3;
    else car.ramSkiner[2] = 1;
    EXPECT_FALSE(UpgragesChecker::IsAnyUpgradeAvailable(0, false)) << c.what << ": already past that level";
  }
}

TEST_F(UpgradeCheckTest, TheLastLevelHasNoNextAndTheSecondRamPricesPaintAndDecalsDoNotCount) {
  // Index 2 is the last engine price, so at level 2 there is no next one, although a price of 1
  // could be paid.
  tables_[2].Engine = {0, 1, 1};
  // Zero prices could be paid with any purse, so the answer would turn true if these lists were
  // counted.
  tables_[2].Ram2 = {0, 0, 0, 0};
  tables_[2].Colors.assign(8, 0);
  tables_[2].Decals.assign(4, 0);
  WriteTables();
  ProgressManager::game().boughtCars[2] = true;
  ProgressManager::game().currency = kDear - 1;
  auto& car = ProgressManager::cars()[2];
  car.engineActLev = 2;
  for (auto* level : {&car.armorActLev, &car.boughtAbsorbers, &car.nitroActLev, &car.boughtWheels, &car.boughtWeapons})
    *level = 5;
  EXPECT_FALSE(UpgragesChecker::IsAnyUpgradeAvailable(2, false));
  // One level lower, the price of 1 at index 2 comes next. The true shows that the earlier false
  // came from the last level and not from the car or the purse.
  car.engineActLev = 1;
  EXPECT_TRUE(UpgragesChecker::IsAnyUpgradeAvailable(2, false));
}

// An index of -1 asks about all cars together, and the second argument lets cars not bought count
// as well.
TEST_F(UpgradeCheckTest, CarsNotBoughtCountOnlyWhenAskedTo) {
  tables_[1].Engine[1] = 100;  // car 1 has a cheap upgrade, car 0 none
  WriteTables();
  ASSERT_EQ(ProgressManager::game().boughtCars, (std::vector<bool>{true, false, true, true, false}));
  EXPECT_FALSE(UpgragesChecker::IsAnyUpgradeAvailable(-1, false)) << "car 1 is not bought";
  EXPECT_TRUE(UpgragesChecker::IsAnyUpgradeAvailable(-1, true));
  EXPECT_FALSE(UpgragesChecker::IsAnyUpgradeAvailable(1, false));
  EXPECT_TRUE(UpgragesChecker::IsAnyUpgradeAvailable(1, true));
  // Enough for even the dear prices, so only the missing purchase can make car 4 false.
  ProgressManager::game().currency = kDear;
  EXPECT_FALSE(UpgragesChecker::IsAnyUpgradeAvailable(4, false)) << "not bought: false whatever the coins";
  ProgressManager::game().boughtCars[1] = true;
  // Exactly the price of car 1's engine, so no other car can cause the true that follows.
  ProgressManager::game().currency = 100;
  EXPECT_TRUE(UpgragesChecker::IsAnyUpgradeAvailable(-1, false));
  EXPECT_FALSE(UpgragesChecker::IsAnyUpgradeAvailable(5, true)) << "there is no car 5";
}

}  // namespace
