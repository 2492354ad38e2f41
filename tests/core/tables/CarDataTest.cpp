// The car tables of the content: one set per car, each upgrade level and each later car better
// than the one before, prices that rise with what they buy; and every table of content/tables in
// the serializer's own form.
#include <functional>
#include <set>

#include "core/tables/CarData.h"
#include "core/tables/CarsValues.h"
#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "core/tables/ShopData.h"
#include "engine/core/Content.h"
#include "tests/core/TablesFixture.h"

namespace {

constexpr int kCars = 5;

struct CarTables {
  CarData upgrades;
  CarsValues::StartData start;
  ShopData prices;
};

CarTables LoadCar(int car) {
  const std::string n = std::to_string(car);
  return {Config::Load<CarData>("CarSettings" + n), Config::Load<CarsValues::StartData>("CarStartValue_" + n),
          Config::Load<ShopData>("ShopPricesCar" + n)};
}

// A car's value at an upgrade level: the start value at level 0, the table's entry level - 1 above.
struct Value {
  const char* name;
  std::function<float(const CarTables&, int)> at;
  /// What the car selection shows of it (only for the four figures it shows).
  std::function<int(float)> shown;
};

template <class Start, class Table>
std::function<float(const CarTables&, int)> Level(Start start, Table table) {
  return [start, table](const CarTables& c, int level) { return level == 0 ? start(c) : table(c)[level - 1]; };
}

const std::vector<Value>& Values() {
  static const std::vector<Value> values = {
      {"engine", Level([](const CarTables& c) { return c.start._engine.MaxSpeed; },
                       [](const CarTables& c) { return c.upgrades.Engine; }),
       [](float v) { return static_cast<int>(v) / 100; }},
      {"health", Level([](const CarTables& c) { return c.start._health.BaseValue; },
                       [](const CarTables& c) { return c.upgrades.Health; }),
       [](float v) { return static_cast<int>(v) / 20; }},
      {"nitro", Level([](const CarTables& c) { return c.start._turbo.MaxValue; },
                      [](const CarTables& c) { return c.upgrades.Turbo; }),
       [](float v) { return static_cast<int>(v) - 90; }},
      {"wheels", Level([](const CarTables& c) { return c.start._suspansion.WheelsFriction; },
                       [](const CarTables& c) { return c.upgrades.Wheels; }),
       nullptr},
      {"absorbers", Level([](const CarTables& c) { return c.start._suspansion.Frequency; },
                          [](const CarTables& c) { return c.upgrades.Suspansion; }),
       nullptr},
      {"rockets",
       [](const CarTables& c, int level) {
         auto volley = [](const auto& rocket) {
           return static_cast<float>(static_cast<int>(rocket.dmg) * static_cast<int>(rocket.number));
         };
         return level == 0 ? volley(*c.start._rockets._Rocket) : volley(*c.upgrades.Rockets[level - 1]);
       },
       [](float v) { return static_cast<int>(v) / 10; }},
  };
  return values;
}

class CarDataTest : public TablesTest {
 protected:
  void SetUp() override {
    for (int car = 0; car < kCars; ++car) cars_.push_back(LoadCar(car));
    ASSERT_EQ(Problems(), "");
  }
  std::vector<CarTables> cars_;
};

TEST_F(CarDataTest, EveryContentTableIsInTheSerializersForm) {
  auto check = [&](auto record, const std::string& name) {
    SCOPED_TRACE(name);
    auto text = engine::Content::ReadText("tables", name, ".xml");
    ASSERT_TRUE(text);
    while (!text->empty() && text->back() == '\n') text->pop_back();
    EXPECT_EQ(engine::Xml::Serialize(Config::Load<decltype(record)>(name)), *text);
  };
  check(GameData{}, "LevelData");
  for (int car = 0; car < kCars; ++car) {
    const std::string n = std::to_string(car);
    check(CarData{}, "CarSettings" + n);
    check(CarsValues::StartData{}, "CarStartValue_" + n);
    check(ShopData{}, "ShopPricesCar" + n);
  }
  EXPECT_EQ(Problems(), "");
}

TEST_F(CarDataTest, EachCarHasAFullSet) {
  std::set<std::string> names;
  for (int car = 0; car < kCars; ++car) {
    SCOPED_TRACE(car);
    const CarTables& c = cars_[car];
    names.insert(c.prices.CarName);
    for (const auto* values : {&c.upgrades.Health, &c.upgrades.Turbo, &c.upgrades.Engine, &c.upgrades.Wheels,
                               &c.upgrades.Suspansion})
      EXPECT_EQ(values->size(), 6u);
    ASSERT_EQ(c.upgrades.Rockets.size(), 6u);
    for (const auto& rocket : c.upgrades.Rockets) ASSERT_TRUE(rocket && !rocket->spriteName.empty());
    EXPECT_EQ(c.upgrades.Ram.size(), 4u);
    ASSERT_TRUE(c.start._rockets._Rocket);
    // Six prices: levels 0 (as delivered, free) to 5 can be bought.
    for (const auto* prices : {&c.prices.Armor, &c.prices.Engine, &c.prices.Nitro, &c.prices.Wheels,
                               &c.prices.Absorbers, &c.prices.Weapons}) {
      ASSERT_EQ(prices->size(), 6u);
      EXPECT_EQ(prices->front(), 0);
    }
    // Cars 2 and 3 have no decal pictures, so no decal prices either.
    EXPECT_EQ(c.prices.Decals.size(), car == 2 || car == 3 ? 0u : 4u);
    EXPECT_EQ(c.prices.Ram1.size(), 4u);
    // The controller raises a torque below 200 to 200 every frame.
    EXPECT_GE(c.start._engine.Torque, 200);
    EXPECT_GT(c.start._turbo.MaxValue, 90);
    EXPECT_EQ(c.start._turbo.Value, c.start._turbo.MaxValue);
  }
  EXPECT_EQ(names.size(), 5u);
  // Only car 1 is bought for coins; cars 0, 2 and 3 are owned, car 4 is granted.
  for (int car = 0; car < kCars; ++car) EXPECT_EQ(cars_[car].prices.CarPrice > 0, car == 1);
}

TEST_F(CarDataTest, EachUpgradeLevelIsWorthItsPrice) {
  const std::vector<std::vector<int> ShopData::*> prices = {&ShopData::Engine, &ShopData::Armor, &ShopData::Nitro,
                                                             &ShopData::Wheels, &ShopData::Absorbers,
                                                             &ShopData::Weapons};
  for (int car : {0, 1, 4}) {
    const CarTables& c = cars_[car];
    for (size_t kind = 0; kind < Values().size(); ++kind) {
      const Value& value = Values()[kind];
      SCOPED_TRACE(std::string(value.name) + " of car " + std::to_string(car));
      for (int level = 1; level <= 6; ++level) {
        EXPECT_GT(value.at(c, level), value.at(c, level - 1)) << "level " << level;
        if (value.shown) {
          EXPECT_GT(value.shown(value.at(c, level)), value.shown(value.at(c, level - 1))) << "shown, level " << level;
        }
      }
      const std::vector<int>& price = c.prices.*prices[kind];
      for (size_t level = 2; level < price.size(); ++level) EXPECT_GT(price[level], price[level - 1]);
    }
    // Dearer rams add more ram damage.
    for (size_t ram = 1; ram < 4; ++ram) {
      EXPECT_GT(c.prices.Ram1[ram], c.prices.Ram1[ram - 1]);
      EXPECT_GT(c.upgrades.Ram[ram], c.upgrades.Ram[ram - 1]);
    }
  }
}

TEST_F(CarDataTest, EachLaterCarIsBetterAtEveryLevel) {
  for (auto [before, after] : {std::pair{0, 1}, std::pair{1, 4}})
    for (const Value& value : Values())
      for (int level = 0; level <= 6; ++level)
        EXPECT_GT(value.at(cars_[after], level), value.at(cars_[before], level))
            << value.name << " of car " << after << " over car " << before << " at level " << level;
}

TEST_F(CarDataTest, BuiltCarsShowWhatTheyDrive) {
  // Cars 2 and 3 race on their start values whatever their levels; the car selection shows their
  // level-6 entries, so those must be the start values too.
  for (int car : {2, 3})
    for (const Value& value : Values())
      for (int level = 1; level <= 6; ++level)
        EXPECT_EQ(value.at(cars_[car], level), value.at(cars_[car], 0)) << value.name << " of car " << car;
}

}  // namespace
