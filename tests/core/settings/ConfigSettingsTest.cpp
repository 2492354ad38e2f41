// The developer account: never in the content, given by the developer's own setting, never logged.
#include <cstdlib>

#include "core/settings/ConfigSettings.h"
#include "tests/core/TablesFixture.h"

namespace {

// An unusual string, so that finding it in the log can only mean the password got there.
constexpr const char* kSecret = "s3cretpw";

class ConfigSettingsTest : public TablesTest {
 protected:
  // The asset names an address and a user but leaves the password empty, so any password a test
  // sees came from the account file or the variable.
  ConfigSettingsTest() {
    content_.Write("settings", "ConfigSettings.json",
                   R"({"httpAddress": "ftp://configs.test/", "username": "quorva_ftp", "password": ""})");
  }
  TempContent content_;
};

TEST_F(ConfigSettingsTest, DeveloperPasswordIsEmptyUntilTheDeveloperGivesOne) {
  EXPECT_EQ(ConfigSettings::Instance().password, "");
  EXPECT_EQ(Problems(), "");
}

TEST_F(ConfigSettingsTest, AccountFileReplacesWhatItNamesAndTheVariableWinsForThePassword) {
  WriteData("dev-account.json", R"({"username": "dev", "password": "from-file"})");
  EXPECT_EQ(ConfigSettings::Instance().username, "dev");
  EXPECT_EQ(ConfigSettings::Instance().password, "from-file");
  EXPECT_EQ(ConfigSettings::Instance().httpAddress, "ftp://configs.test/");  // the asset's, left alone

  // The settings were loaded above and would be returned again, so they are dropped before the
  // variable can take effect.
  ConfigSettings::Reset();
  setenv(ConfigSettings::kPasswordVariable, kSecret, 1);
  EXPECT_EQ(ConfigSettings::Instance().password, kSecret);
  EXPECT_EQ(ConfigSettings::Instance().username, "dev");
  EXPECT_EQ(Problems(), "");
}

TEST_F(ConfigSettingsTest, BadAccountFileIsReportedWithoutItsText) {
  // In order: broken syntax, a password of the wrong type, an unknown key, and a number that
  // cannot be held. In the last the password itself reads, yet the whole file is refused and the
  // password stays empty.
  const std::string cases[] = {
      std::string(R"({"password": ")") + kSecret + R"(" oops})",
      std::string(R"({"password": [")") + kSecret + R"("]})",
      std::string(R"({"pasword": ")") + kSecret + R"("})",
      std::string(R"({"password": ")") + kSecret + R"(", "port": 1e400})",  // beyond a double
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    // Each row must produce its own error, so those of the row before are removed.
    log_.Clear();
    ConfigSettings::Reset();
    WriteData("dev-account.json", text);
    // This call is what loads the file, so the log can be checked only after it.
    EXPECT_EQ(ConfigSettings::Instance().password, "");
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "dev-account.json"));
    EXPECT_EQ(log_.Count(kSecret), 0u) << Problems();
  }
}

}  // namespace
