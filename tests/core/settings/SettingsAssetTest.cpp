// Settings assets: the content's four assets with a value for every field, and the blank instance
// for a missing or malformed asset.
#include <functional>

#include "core/fuel/GameEnergyLogic.h"
#include "core/settings/ChallengesConfig.h"
#include "core/settings/ConfigFormap.h"
#include "core/settings/ConfigSettings.h"
#include "core/settings/PriceConfig.h"
#include "core/settings/SettingsAsset.h"
#include "engine/core/Content.h"
#include "map/bonus/DailyBonusCanvasModel.h"
#include "tests/core/TablesFixture.h"
#include "tests/support/ProgressFixture.h"

namespace {

// Every field of the record, nested records included, has a key in the asset's JSON.
template <class T>
void ExpectEveryField(const engine::Json& json, T& record, const std::string& where) {
  // A failed ASSERT leaves just this call, so a nested value that is not an object is reported and
  // the remaining fields of the outer record are still visited.
  ASSERT_TRUE(json.is_object()) << where;
  auto visit = [&](const char* name, auto& field) {
    const std::string place = where + "." + name;
    EXPECT_TRUE(json.contains(name)) << place << " has no value";
    // Nested records are walked with the place extended, giving names such as
    // PriceConfigSettings.energy.eachStart. An absent key was reported above, so there is nothing
    // to descend into.
    if constexpr (engine::Reflected<std::remove_reference_t<decltype(field)>>)
      if (json.contains(name)) ExpectEveryField(json[name], field, place);
  };
  record.Fields(visit);
}

// Parses the asset's text directly instead of asking for the instance, because a loaded record
// hides an absent key behind its default. The blank record serves only to list the fields.
template <class T>
void ExpectEveryFieldOf(const std::string& asset) {
  auto text = engine::Content::ReadText("settings", asset, ".json");
  ASSERT_TRUE(text) << asset;
  T blank;
  ExpectEveryField(engine::Json::parse(*text), blank, asset);
}

TEST_F(TablesTest, ContentAssetsGiveAValueToEveryField) {
  ExpectEveryFieldOf<PriceConfig>("PriceConfigSettings");
  ExpectEveryFieldOf<ConfigFormap>("ConfigForMap");
  ExpectEveryFieldOf<ChallengesConfig>("ChallengesConfig");
  ExpectEveryFieldOf<ConfigSettings>("ConfigSettings");

  const PriceConfig& prices = PriceConfig::instance();
  const PriceConfig::Energy& fuel = prices.energy;
  EXPECT_GT(fuel.eachStart, 0);
  // A full tank has to cover at least two starts: with 5 per start, maxValue must be 10 or more.
  EXPECT_GE(fuel.maxValue, 2 * fuel.eachStart);
  EXPECT_GT(fuel.restoreTime, 0);
  // Bigger fuel packs hold more and cost less per unit.
  const int amounts[] = {fuel.fuelPack1, fuel.fuelPack2, fuel.fuelPack3, fuel.fuelPack4};
  const int costs[] = {fuel.fuelPack1Price, fuel.fuelPack2Price, fuel.fuelPack3Price, fuel.fuelPack4Price};
  // The casts keep the fraction of the unit price. Packs of 30 for 100 and 60 for 190 cost 3.33
  // and 3.17 per unit; whole-number division would give 3 for both and fail the comparison.
  for (int i = 1; i < 4; ++i) {
    EXPECT_GT(amounts[i], amounts[i - 1]);
    EXPECT_LT(static_cast<double>(costs[i]) / amounts[i], static_cast<double>(costs[i - 1]) / amounts[i - 1]);
  }
  const PriceConfig::DailyBonus& daily = prices.dailyBonus;
  EXPECT_TRUE(daily.day1 > 0 && daily.day2 > daily.day1 && daily.day3 > daily.day2 && daily.day4 > daily.day3 &&
              daily.day5 > daily.day4);
  EXPECT_GT(prices.timers.freeFortune, prices.timers.videoFortune);
  EXPECT_GT(prices.timers.discountDragon, 0);
  EXPECT_TRUE(prices.timers.resultBonusPercents > 0 && prices.timers.resultBonusPercents <= 100);

  const ConfigFormap::Currency& videos = ConfigFormap::instance().currency;
  EXPECT_TRUE(videos.CollFuelZaREclamu > 0 && videos.CollCoinZaREclamu > 0 && videos.CollReclamToTimerFuel > 0 &&
              videos.CollReclamToTimerCoin > 0 && videos.TimeFuelInSeconds > 0 && videos.TimeCoinInSeconds > 0);

  const ChallengesConfig& challenges = ChallengesConfig::instance();
  EXPECT_TRUE(challenges.Kilcist.SaltoColl > 0 && challenges.Kilcist.KilsColl > 0 && challenges.Kilcist.CoinsColl > 0 &&
              challenges.Kilcist.CubkiColl > 0);
  EXPECT_GT(challenges.Coefficient.MonthCoeff, challenges.Coefficient.WeeklyCoeff);
  EXPECT_GE(challenges.reward.Spins, 1);  // spins are paid truncated
  EXPECT_TRUE(challenges.reward.CoinsM > challenges.reward.CoinsW && challenges.reward.CoinsW > 0 &&
              challenges.reward.Coins > 0 && challenges.reward.Fuel >= 1);

  const ConfigSettings& developer = ConfigSettings::Instance();
  EXPECT_EQ(developer.username, "quorva_ftp");
  EXPECT_EQ(developer.password, "");
  // While this is set, Config::Load prefers copies in the data folder to the content's tables, so
  // the content has to deliver it switched off.
  EXPECT_FALSE(developer.useCache);
  EXPECT_TRUE(developer.httpAddress.ends_with("/"));  // file names are appended to it
  // Stays last so that it covers the loading of the four instances above, range warnings included.
  EXPECT_EQ(Problems(), "");
}

// Works on a temporary content folder, so an asset exists for these tests only once WriteAsset has
// written it.
class SettingsAssetTest : public TablesTest {
 protected:
  void WriteAsset(const std::string& name, const std::string& text) {
    content_.Write("settings", name + ".json", text);
  }

  TempContent content_;
};

// A blank instance holds the record's own defaults: 20 percent and the user name are set there,
// while the other numbers read here are 0. An absent file logs nothing, unlike a malformed one.
// Comparing the two addresses shows that the blank instance is kept and not built anew at the next
// call.
TEST_F(SettingsAssetTest, MissingAssetIsBlankSilentAndKept) {
  EXPECT_EQ(PriceConfig::instance().timers.resultBonusPercents, 20);
  EXPECT_EQ(PriceConfig::instance().energy.maxValue, 0);
  EXPECT_EQ(PriceConfig::instance().dailyBonus.amountPrefix, "");
  EXPECT_EQ(&ConfigFormap::instance(), &ConfigFormap::instance());
  EXPECT_EQ(ChallengesConfig::instance().reward.Coins, 0);
  EXPECT_EQ(ConfigSettings::Instance().username, "quorva_ftp");
  EXPECT_EQ(ConfigSettings::Instance().httpAddress, "");
  EXPECT_TRUE(log_.Lines().empty());
}

// The first instance() call reads the file and later calls reuse the result: after 100 is replaced
// by 250 on disk the value stays 100, and Reset makes the next call read 250.
TEST_F(SettingsAssetTest, AssetIsReadOnceForTheRun) {
  WriteAsset("ConfigForMap", R"({"currency": {"CollCoinZaREclamu": 100}})");
  EXPECT_EQ(ConfigFormap::instance().currency.CollCoinZaREclamu, 100);
  WriteAsset("ConfigForMap", R"({"currency": {"CollCoinZaREclamu": 250}})");
  EXPECT_EQ(ConfigFormap::instance().currency.CollCoinZaREclamu, 100);
  ConfigFormap::Reset();
  EXPECT_EQ(ConfigFormap::instance().currency.CollCoinZaREclamu, 250);
}

// The cases fail at different stages: JSON syntax, a field's type, an unknown field name and the
// kind of the root value. The first text has a line break after the error, so the reported line is
// that of the error and not of the text's end.
TEST_F(SettingsAssetTest, MalformedAssetIsBlankAndReportedWithFileAndPlace) {
  struct Case {
    const char* text;
    const char* place;
  } cases[] = {
      {"{\"energy\": {\"eachStart\": 5,}\n}", "line 1"},
      {R"({"energy": {"eachStart": "five"}})", "energy.eachStart: expected a whole number"},
      {R"({"energy": {"eachStart": 5}, "timers": {"freeFortun": 60}})", "timers: unknown field \"freeFortun\""},
      {R"([5])", "expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log_.Clear();
    // Without the reset the instance of the previous case would be kept and the new text would not
    // be read. The log is cleared for a similar reason: an earlier message must not satisfy this
    // case.
    PriceConfig::Reset();
    WriteAsset("PriceConfigSettings", c.text);
    // Nothing of a half-read asset is kept.
    EXPECT_EQ(PriceConfig::instance().energy.eachStart, 0);
    // Blank means the defaults, not zero throughout. In the third case eachStart is a valid 5, yet
    // the unknown field in timers discards the whole record.
    EXPECT_EQ(PriceConfig::instance().timers.resultBonusPercents, 20);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "PriceConfigSettings.json"));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, c.place)) << Problems();
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "; the asset is left blank")) << Problems();
  }
}

// A number of a settings asset below 0 takes 0 with a warning naming the asset and the field, as a
// table's does, so that no path pays for it: a daily bonus below 0 takes no coins, a race fee
// below 0 gives no fuel. A tank larger than fuel holds takes the most it does.
class SettingsAmountsTest : public testing_support::ProgressTest {
 protected:
  // The instances outlive a test, so they are dropped on both sides: before it, to lose values
  // that other tests loaded, and after it, to keep these out-of-range assets from reaching later
  // tests.
  SettingsAmountsTest() { Forget(); }
  ~SettingsAmountsTest() override { Forget(); }
  static void Forget() {
    PriceConfig::Reset();
    ConfigFormap::Reset();
    ChallengesConfig::Reset();
  }

  TempContent content_;
};

TEST_F(SettingsAmountsTest, ANumberOutOfRangeTakesTheNearerEndWithAWarningAndPaysNothing) {
  // The path carries out the game action, or reads the field, and returns the amount to compare
  // with expected. The last member is the replacement value as the warning prints it; it is 0
  // except for the tank size.
  struct Case {
    const char* asset;
    const char* text;
    const char* warning;
    std::function<int()> path;
    int expected;
    const char* kept = "0";
  };
  const Case cases[] = {
      {"PriceConfigSettings", R"({"dailyBonus": {"day1": -1000, "day2": 150}})", "dailyBonus.day1 is -1000",
       [] {
         // Day 1 is used as 0, so the purse stays at 500 + 0 = 500. An unchecked -1000 would take
         // it to -500.
         ProgressManager::game().currency = 500;
         DailyBonusCanvasModel::Grant(DailyBonusCanvasModel::DayAmount(1), 1);
         return ProgressManager::game().currency;
       },
       500},
      {"PriceConfigSettings", R"({"energy": {"eachStart": -5, "maxValue": 50, "restoreTime": 3}})",
       "energy.eachStart is -5",
       [] {
         GameEnergyLogic& fuel = GameEnergyLogic::instance();
         fuel.lastAddedDate();  // a first run's full barrel
         // Brings the tank to exactly 20 whatever it held; from a full 50 this adds -30. The race
         // then costs 0 and leaves 20, where a fee of -5 would have left 25.
         fuel.AddFuel(20 - fuel.Energy());
         EXPECT_TRUE(fuel.GetFuelForRace());
         return fuel.Energy();
       },
       20},
      {"ConfigForMap", R"({"currency": {"CollFuelZaREclamu": -10}})", "currency.CollFuelZaREclamu is -10",
       [] { return ConfigFormap::instance().currency.CollFuelZaREclamu; }, 0},
      {"ChallengesConfig", R"({"reward": {"CoinsM": -1000}})", "reward.CoinsM is -",
       [] { return static_cast<int>(ChallengesConfig::instance().reward.CoinsM); }, 0},
      // The tank's size is fuel: above the most fuel holds, a first run's full tank would not
      // read back as a count.
      {"PriceConfigSettings", R"({"energy": {"eachStart": 5, "maxValue": 2147483647, "restoreTime": 3}})",
       "energy.maxValue is 2147483647",
       [] {
         // An empty date makes this a first run, so the next call fills the tank to the limited
         // maxValue and Energy() shows the limit itself.
         ProgressManager::game().lastAddedDate.clear();
         GameEnergyLogic& fuel = GameEnergyLogic::instance();
         fuel.lastAddedDate();  // a first run's full barrel
         return fuel.Energy();
       },
       GameEnergyLogic::kMostFuel, "16777216"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ResetWorld();
    Reload();
    Forget();
    log().Clear();
    // The asset is written after Forget and before the path runs, because the path's first
    // instance() call is what reads it.
    content_.Write("settings", std::string(c.asset) + ".json", c.text);
    EXPECT_EQ(c.path(), c.expected);
    // Exactly one, even if the path uses the value several times: the warning belongs to reading
    // the asset, which happens once.
    EXPECT_EQ(log().Count(std::string(c.asset) + ".json: " + c.warning), 1u) << "one warning naming the asset and field";
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, std::string("; ") + c.kept + " is used"));
  }
}

}  // namespace
