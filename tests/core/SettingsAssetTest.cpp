// Settings assets: the blank instance for a missing or malformed asset, read once per run.
#include "core/ChallengesConfig.h"
#include "core/ConfigFormap.h"
#include "core/ConfigSettings.h"
#include "core/PriceConfig.h"
#include "core/SettingsAsset.h"
#include "tests/core/TablesFixture.h"

namespace {

// The tests write their own assets into content_, so each one decides which settings files exist.
class SettingsAssetTest : public TablesTest {
 protected:
  void WriteAsset(const std::string& name, const std::string& text) {
    content_.Write("settings", name + ".json", text);
  }

  TempContent content_;
};

// Blank does not mean all zero: resultBonusPercents falls back to 20 and username has a default
// too. The empty log shows that a missing asset, unlike a malformed one, is not reported.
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

TEST_F(SettingsAssetTest, AssetIsReadOnceForTheRun) {
  WriteAsset("ConfigForMap", R"({"currency": {"CollCoinZaREclamu": 100}})");
  EXPECT_EQ(ConfigFormap::instance().currency.CollCoinZaREclamu, 100);
  // The file now says 250, but the instance already read still answers 100 until Reset drops it.
  WriteAsset("ConfigForMap", R"({"currency": {"CollCoinZaREclamu": 250}})");
  EXPECT_EQ(ConfigFormap::instance().currency.CollCoinZaREclamu, 100);
  ConfigFormap::Reset();
  EXPECT_EQ(ConfigFormap::instance().currency.CollCoinZaREclamu, 250);
}

// The cases cover a syntax error, a wrong type, an unknown field and a root that is not an object.
// Syntax errors are located by line, the field errors by their path.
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
    // Cleared so that a message from the previous case cannot satisfy this one.
    log_.Clear();
    // Without the reset the instance from the previous case would be returned and the new text
    // never read.
    PriceConfig::Reset();
    WriteAsset("PriceConfigSettings", c.text);
    // Nothing of a half-read asset is kept.
    EXPECT_EQ(PriceConfig::instance().energy.eachStart, 0);
    // In the third case eachStart is a valid 5, yet the bad timers field discards it and the
    // defaults return.
    EXPECT_EQ(PriceConfig::instance().timers.resultBonusPercents, 20);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "PriceConfigSettings.json"));
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, c.place)) << Problems();
  }
}

}  // namespace
