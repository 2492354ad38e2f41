// Saved numbers that read but are out of the range the game can use: each takes the nearest
// sound value with one warning naming the record and the field, the record's other fields keep
// theirs, and the screen that used to fail on it (the garage, the map, a race) works.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "core/settings/PriceConfig.h"
#include "engine/core/Time.h"
#include "engine/xml/Xml.h"
#include "garage/upgrades/UIShopModel.h"
#include "race/RaceManager.h"
#include "tests/support/ProgressFixture.h"

namespace {

using PM = ProgressManager;
using testing_support::ProgressTest;

// The scene opened after the load, to show that the corrected record can be played with and not
// only read.
enum class Screen { Garage, Map, Race };

// The stored records' keys.
constexpr const char* kGame = "ProgressManager+Game+p_game";
constexpr const char* kCars = "ProgressManager+CarUpgrades[]+p_cars";
constexpr const char* kLevels = "ProgressManager+Levels+p_levels";
constexpr const char* kSettings = "ProgressManager+Settings+p_settings";

// One row of the table below. The numbers are long long so that INT_MIN, INT_MAX and the value
// read back compare without narrowing.
struct OutOfRange {
  const char* name;
  const char* key;
  const char* field;      // the XML element, first of its name in the record
  long long stored;
  long long expected;
  Screen screen;
};

// Gives the loaded value for an element name. Car fields come from car 0 and challenge fields from
// dailyChal[0], because Store edits the first element of that name and these are the entries it
// falls in. A new field in the table needs a line here.
long long Read(const OutOfRange& c) {
  const std::string field = c.field;
  const PM::Game& game = PM::game();
  const PM::CarUpgrades& car = PM::GetCar(0);
  if (field == "activeCar") return game.activeCar;
  if (field == "currency") return game.currency;
  if (field == "energy") return game.energy;
  if (field == "flipsDone") return game.statistics.flipsDone;
  if (field == "killsByRam") return game.statistics.killsByRam;
  if (field == "collectedCoins") return PM::settings().dailyChal[0].collectedCoins;
  if (field == "makeFlip") return PM::settings().dailyChal[0].makeFlip;
  if (field == "armorActLev") return car.armorActLev;
  if (field == "engineActLev") return car.engineActLev;
  if (field == "activeWheel") return car.activeWheel;
  if (field == "active_pack") return PM::levels().active_pack;
  if (field == "active_level") return PM::levels().active_level;
  // Many rows expect 0, so returning 0 alone would let a misspelt field pass; the added failure
  // prevents that.
  ADD_FAILURE() << "no reader for " << field;
  return 0;
}

class ProgressRangesTest : public ProgressTest, public testing::WithParamInterface<OutOfRange> {
 protected:
  // The time scale and the prices are reached through static calls, so whatever a scene left in
  // them would carry over into the next test.
  ~ProgressRangesTest() override {
    ResetWorld();
    engine::Time::SetTimeScale(1);
    PriceConfig::Reset();
  }

  /// A save whose record holds the value in that field, everything else at its default, and one
  /// more field off its default that must stay.
  void Store(const OutOfRange& c) {
    std::string text;
    if (std::string(c.key) == kGameKey) {
      PM::Game game;
      game.losePodryad = 7;
      text = engine::Xml::Serialize(game);
    } else if (std::string(c.key) == kCarsKey) {
      // Five cars give the indexes 0 to 4 that activeCar may take. The nitro level is set in car
      // 0, the same entry whose field is overwritten below, so the later check covers neighbours
      // within one entry.
      std::vector<PM::CarUpgrades> cars(5);
      cars[0].nitroActLev = 2;
      text = engine::Xml::Serialize(cars);
    } else if (std::string(c.key) == kSettingsKey) {
      PM::Settings settings;
      settings.forDailyStart = 2;
      text = engine::Xml::Serialize(settings);
    } else {
      PM::Levels levels;
      levels.total_starts = 7;
      text = engine::Xml::Serialize(levels);
    }
    // The closing bracket is part of the search, so a longer element name with the same beginning
    // is not taken for this one.
    const std::string open = std::string("<") + c.field + ">";
    const size_t at = text.find(open);
    // Adding the tag's length to npos would wrap round to a small offset and overwrite the head of
    // the text, so a missing element ends Store here.
    ASSERT_NE(at, std::string::npos) << c.field;
    // The value runs up to the next opening bracket, which starts the closing tag. Only those
    // characters are exchanged, so CarNine turns the content of activeCar into 9 and leaves the
    // rest of the record alone.
    const size_t end = text.find('<', at + open.size());
    text.replace(at + open.size(), end - at - open.size(), std::to_string(c.stored));
    // The edited text has to be in the store before Reload, or the old record would be read again.
    store().SetString(c.key, text);
    Reload();
  }
};

TEST_P(ProgressRangesTest, TakesTheNearestSoundValueWithOneWarningAndTheScreenWorks) {
  const OutOfRange& c = GetParam();
  Store(c);
  PM::instance();
  EXPECT_EQ(Read(c), c.expected);
  // Counted by the record's prefix without the field, so a second warning about any other field of
  // the same record fails too.
  EXPECT_EQ(log().Count(std::string("Progress: in the saved ") + c.key), 1u) << "one warning";
  const std::string key = c.key;
  // Records with several entries also name the entry: the whole phrase is "armorActLev of car 0 is
  // 1000" for a car, but just "activeCar is 9" for the game record.
  const char* place = key == kCarsKey ? "of car 0 " : key == kSettingsKey ? "of dailyChal 0 " : "";
  EXPECT_TRUE(log().Contains(std::string(c.field) + " " + place + "is " + std::to_string(c.stored)));
  if (key == kGameKey) EXPECT_EQ(PM::game().losePodryad, 7) << "the other fields keep their values";
  else if (key == kCarsKey) EXPECT_EQ(PM::GetCar(0).nitroActLev, 2) << "the other fields keep their values";
  else if (key == kSettingsKey) EXPECT_EQ(PM::settings().forDailyStart, 2) << "the other fields keep their values";
  else EXPECT_EQ(PM::levels().total_starts, 7) << "the other fields keep their values";

  switch (c.screen) {
    case Screen::Garage: {
      ASSERT_TRUE(world().LoadSceneNow("ShopNew 2"));
      RunFrames(2);
      UIShopModel* shop = world().FindObjectOfType<UIShopModel>();
      ASSERT_NE(shop, nullptr);
      // Set after the scene is up, so that each garage row starts from the same 100 coins whatever
      // it loaded, CoinsBelow included. The count must still be 100 after both refusals.
      PM::game().currency = 100;
      // No level below the price row buys for nothing.
      EXPECT_FALSE(shop->EngineUpgrade());
      EXPECT_FALSE(shop->HealthUpgrade());
      EXPECT_EQ(PM::game().currency, 100);
      break;
    }
    case Screen::Map:
      ASSERT_TRUE(world().LoadSceneNow("Levels"));
      RunFrames(3);
      EXPECT_EQ(world().activeSceneName(), "Levels");
      break;
    case Screen::Race: {
      PM::tutorial().p_tutorRace = 1;
      GameEnergyLogic& fuel = GameEnergyLogic::instance();
      fuel.lastAddedDate();
      // Taken as a difference because rows start with different fuel: FuelTop comes in at the
      // kMostFuel limit, others at the default.
      const int before = fuel.Energy();
      ASSERT_TRUE(fuel.GetFuelForRace());
      EXPECT_EQ(fuel.Energy(), before - fuel.GetEachStart());
      // The scene name is pack, underscore, level. For PackPast the stored 200 has become 6, so
      // this also shows that the corrected pack leads to a scene that exists.
      ASSERT_TRUE(world().LoadSceneNow(std::to_string(PM::levels().active_pack) + "_" +
                                       std::to_string(PM::levels().active_level)));
      RunFrames(3);
      RaceManager* race = RaceManager::instance();
      ASSERT_NE(race, nullptr);
      EXPECT_TRUE(race->carController) << "the player's car is on the track";
      EXPECT_FALSE(log().Contains("is missing; back to the level map"));
      break;
    }
  }
}

// The lower bound depends on the field: a pack starts at 1, so a stored 0 becomes 1, while a car,
// level of upgrade or count below zero becomes 0. The upper bounds shown are car 4, armor 6, pack
// 6 and level 12. Each row's name becomes the test's suffix, so it must be unique and hold only
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Fields, ProgressRangesTest,
    testing::Values(
        OutOfRange{"CarNine", kGame, "activeCar", 9, 4, Screen::Garage},
        OutOfRange{"CarBelow", kGame, "activeCar", -1, 0, Screen::Garage},
        OutOfRange{"CarTop", kGame, "activeCar", INT_MAX, 4, Screen::Race},
        OutOfRange{"EngineBelow", kCars, "engineActLev", -1, 0, Screen::Garage},
        OutOfRange{"ArmorBottom", kCars, "armorActLev", INT_MIN, 0, Screen::Garage},
        OutOfRange{"ArmorAbove", kCars, "armorActLev", 1000, 6, Screen::Garage},
        OutOfRange{"WheelBelow", kCars, "activeWheel", -3, 0, Screen::Race},
        OutOfRange{"CoinsBelow", kGame, "currency", -5, 0, Screen::Garage},
        OutOfRange{"FuelTop", kGame, "energy", INT_MAX, GameEnergyLogic::kMostFuel, Screen::Race},
        OutOfRange{"FuelBelow", kGame, "energy", -40, 0, Screen::Map},
        // Every count the game adds to reads within what its additions keep.
        OutOfRange{"FlipsBelow", kGame, "flipsDone", -3, 0, Screen::Race},
        OutOfRange{"RamKillsBottom", kGame, "killsByRam", INT_MIN, 0, Screen::Map},
        OutOfRange{"ChallengeCoinsBelow", kSettings, "collectedCoins", -7, 0, Screen::Map},
        OutOfRange{"ChallengeFlipsBelow", kSettings, "makeFlip", -1, 0, Screen::Race},
        OutOfRange{"PackNone", kLevels, "active_pack", 0, 1, Screen::Map},
        OutOfRange{"PackPast", kLevels, "active_pack", 200, 6, Screen::Race},
        OutOfRange{"LevelPast", kLevels, "active_level", 13, 12, Screen::Map}),
    [](const testing::TestParamInfo<OutOfRange>& info) { return std::string(info.param.name); });

// Fuel above the tank's maximum is fuel bought or won: it is kept, with no warning.
using ProgressRangesFuelTest = ProgressTest;
// Here the value goes through an ordinary save instead of edited text. The log is searched for the
// prefix without a key, so a warning about any record fails the test.
TEST_F(ProgressRangesFuelTest, FuelAboveTheMaximumIsKept) {
  PM::game().energy = 900;
  PM::SaveAll();
  Reload();
  EXPECT_EQ(PM::game().energy, 900);
  EXPECT_EQ(GameEnergyLogic::instance().Energy(), 900);
  EXPECT_FALSE(log().Contains("Progress: in the saved"));
}

}  // namespace
