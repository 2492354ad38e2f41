// The configuration versions screen against a local FTP server holding the fixture server's files:
// which tables it lists and how, loading one, a failed load, Load all, no network, refused names.
#include <gtest/gtest.h>
#include <sys/time.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/settings/ConfigSettings.h"
#include "devtools/DebugConfig.h"
#include "devtools/DebugSceneView.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/store/DataFolder.h"
#include "engine/xml/Xml.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/device/FakeDevice.h"
#include "tests/support/net/LocalFtpServer.h"

namespace {

namespace fs = std::filesystem;
using engine::DateTime;

constexpr const char* kPassword = "c0nf1g-s3cret";

/// Sets a file's last write time (UTC).
void Touch(const fs::path& path, DateTime utc) {
  const double seconds = utc.SecondsSince(DateTime::FromParts(1970, 1, 1));
  timeval times[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
  ASSERT_EQ(utimes(path.c_str(), times), 0) << path;
}

class ConfigVersionsTest : public testing_support::EngineTest {
 protected:
  ConfigVersionsTest() {
    if (const char* password = std::getenv(ConfigSettings::kPasswordVariable)) savedPassword_ = password;
    unsetenv(ConfigSettings::kPasswordVariable);
    server_.Serve(testing_support::FixturesDir() / "config-server");
    Account(server_.Url("/"));
    previousDevice_ = engine::Device::Install(device_);
  }
  ~ConfigVersionsTest() override {
    ResetWorld();
    engine::Device::Install(previousDevice_);
    ConfigSettings::Reset();
    if (savedPassword_) setenv(ConfigSettings::kPasswordVariable, savedPassword_->c_str(), 1);
    EXPECT_FALSE(log().Contains(kPassword)) << "the password reached the log";
  }

  void Account(const std::string& address) {
    TempDir::Write(dataDir() / "dev-account.json", R"({"httpAddress": ")" + address +
                                                       R"(", "username": "tester", "password": ")" + kPassword + R"("})");
    ConfigSettings::Reset();
  }

  /// A cached copy of a table, written at `utc`.
  void Cache(const std::string& name, DateTime utc, const std::string& text = "<cached />") {
    TempDir::Write(dataDir() / name, text);
    Touch(dataDir() / name, utc);
  }

  /// Runs frames; a download under way is waited for before the next frame, so that a run takes
  /// the same frames however fast the server answers.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      RunFrames(1);
      if (DebugConfig* config = view() ? view()->config() : nullptr; config && config->transfer())
        config->transfer()->Wait(20);
    }
  }

  void Open() {
    ASSERT_TRUE(world().LoadSceneNow("ConfigVersions"));
    Run(10);
    ASSERT_NE(view(), nullptr);
  }

  DebugSceneView* view() { return world().FindObjectOfType<DebugSceneView>(); }
  bool busy() { return view()->loader->activeSelf(); }

  struct Row {
    std::string cacheDate;
    std::string serverDate;
    bool green = false;
    bool operator==(const Row&) const = default;
  };
  std::map<std::string, Row> Rows() {
    std::map<std::string, Row> rows;
    for (const auto& node : view()->allNodes()) {
      if (!node) continue;
      rows[node->tableName()] = {node->cacheDateText->text, node->loadButtonText->text, node->loadButton->interactable};
      if (node->loadButton->interactable) {
        EXPECT_EQ(node->serverDate(), node->loadButtonText->text);
      }
    }
    return rows;
  }
  DebugSceneConfigNode* RowOf(const std::string& name) {
    for (const auto& node : view()->allNodes())
      if (node && node->tableName() == name) return node.get();
    return nullptr;
  }

  testing_support::LocalFtpServer server_{"tester", kPassword};
  std::shared_ptr<testing_support::FakeDevice> device_ = std::make_shared<testing_support::FakeDevice>();
  std::shared_ptr<engine::Device> previousDevice_;
  std::optional<std::string> savedPassword_;
};

TEST_F(ConfigVersionsTest, ListsTablesTheServerHoldsNewerAndTheCachedOnes) {
  // The content lists every table at 2026-12-01 09:00. Cached copies: older than the server's,
  // as new as the server's, newer than the server's.
  Cache("CarSettings0.xml", DateTime::FromParts(2026, 12, 5, 7, 15));
  Cache("CarStartValue_1.xml", DateTime::FromParts(2026, 12, 5, 12, 0));
  Cache("CarSettings2.xml", DateTime::FromParts(2026, 12, 5, 7, 15));
  Open();
  EXPECT_FALSE(busy());
  const std::map<std::string, Row> expected = {
      {"LevelData.xml", {"", "10.12 08:30", true}},            // newer, not cached
      {"CarSettings0.xml", {"05.12 07:15", "12.12 14:05", true}},  // newer, cached
      {"CarStartValue_1.xml", {"05.12 12:00", "", false}},   // as new, cached
      {"CarSettings2.xml", {"05.12 07:15", "", false}},      // older, cached
      {"ShopPricesCar1.xml", {"", "15.12 10:20", true}},       // newer, not cached
      // not listed: CarStartValue_0 (as new, not cached), CarSettings1 (older, not cached),
      // Unknown.xml (no table of the game), and the names that are no table's
  };
  EXPECT_EQ(Rows(), expected);
  // In the server's order, 47 units apart, under a list as high as the rows.
  std::vector<std::string> order;
  for (const auto& node : view()->allNodes()) order.push_back(node->tableName());
  EXPECT_EQ(order, (std::vector<std::string>{"LevelData.xml", "CarSettings0.xml", "CarStartValue_1.xml",
                                             "CarSettings2.xml", "ShopPricesCar1.xml"}));
  const float top = view()->configNodeView->transform().localPosition().y;
  EXPECT_FLOAT_EQ(view()->allNodes()[3]->transform().localPosition().y, top - 141);
  EXPECT_FLOAT_EQ(view()->rectScroll->sizeDelta().y, 5 * 47);
  EXPECT_FALSE(view()->configNodeView->object().activeSelf());
  // A cached copy newer than the server's has nothing to load, even when pressed.
  RowOf("CarSettings2.xml")->loadButton->onClick.Invoke();
  Run(3);
  EXPECT_EQ(TempDir::Read(dataDir() / "CarSettings2.xml"), "<cached />");
  // Names that would be paths, or no table's, are warned about and never listed.
  for (const char* name : {"../settings.db.xml", "cars/CarSettings3.xml", "..\\CarSettings4.xml", "LevelData.txt"})
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, engine::Text::Quote(name))) << name;
}

TEST_F(ConfigVersionsTest, LoadFetchesATableAndAFailedLoadKeepsTheCopyAndTheButton) {
  Cache("CarSettings0.xml", DateTime::FromParts(2026, 12, 5, 7, 15), "<old copy />");
  Open();
  // The server lost the file: the row stays as it was and can be pressed again.
  fs::rename(server_.folder / "CarSettings0.xml", server_.folder / "away.bin");
  RowOf("CarSettings0.xml")->loadButton->Click();
  Run(3);
  EXPECT_FALSE(busy());
  EXPECT_EQ(Rows()["CarSettings0.xml"], (Row{"05.12 07:15", "12.12 14:05", true}));
  EXPECT_EQ(TempDir::Read(dataDir() / "CarSettings0.xml"), "<old copy />");
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "CarSettings0.xml was not loaded"));
  // A server that hands over far more than a table: the transfer stops at the limit, nothing is
  // written and the cached copy stays.
  TempDir::Write(server_.folder / "CarSettings0.xml", std::string(3 << 20, 'x'));
  log().Clear();
  RowOf("CarSettings0.xml")->loadButton->Click();
  Run(3);
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "CarSettings0.xml was not loaded: the answer is larger than "
                                                      "the limit of 1048576 bytes; the cached copy stays"));
  EXPECT_EQ(TempDir::Read(dataDir() / "CarSettings0.xml"), "<old copy />");
  EXPECT_EQ(Rows()["CarSettings0.xml"], (Row{"05.12 07:15", "12.12 14:05", true}));
  // Back on the server: the second press loads it.
  fs::rename(server_.folder / "away.bin", server_.folder / "CarSettings0.xml");
  RowOf("CarSettings0.xml")->loadButton->Click();
  Run(3);
  EXPECT_EQ(Rows()["CarSettings0.xml"], (Row{"12.12 14:05", "", false}));
  EXPECT_EQ(TempDir::Read(dataDir() / "CarSettings0.xml"),
            TempDir::Read(testing_support::FixturesDir() / "config-server" / "CarSettings0.xml"));
  const DebugConfig::Config& local = view()->config()->localConfigs.allConfigs[1];
  EXPECT_EQ(local.fileName, "CarSettings0.xml");
  EXPECT_TRUE(local.cached);
  // Only table names are fetched, whoever asks.
  std::optional<bool> answer;
  view()->StartRoutine(view()->config()->UpdateFile("../settings.db.xml", [&](bool ok) { answer = ok; }));
  EXPECT_EQ(answer, false);
  EXPECT_FALSE(fs::exists(dataDir().parent_path() / "settings.db.xml"));
}

// A name goes to the server escaped, as every configuration transfer escapes it, and a name
// the server lists is quoted in the log as other outside text is: escaped and cut, with its length.
TEST_F(ConfigVersionsTest, NamesGoOutEscapedAndComeBackQuoted) {
  TempDir::Write(server_.folder / "Table #1.xml", "<table />");
  Open();
  std::optional<bool> answer;
  view()->StartRoutine(view()->config()->UpdateFile("Table #1.xml", [&](bool ok) { answer = ok; }));
  Run(3);
  EXPECT_EQ(answer, true);
  EXPECT_EQ(TempDir::Read(dataDir() / "Table #1.xml"), "<table />");

  const std::string name = "bell\n" + std::string(60, 'x') + "/.xml";
  TempDir::Write(server_.folder / "DebugVersions.txt",
                 "<AllConfigs><allConfigs><Config><fileName>" + name + "</fileName></Config></allConfigs></AllConfigs>");
  ResetWorld();
  log().Clear();
  Open();
  EXPECT_TRUE(log().Contains("the server lists \"bell\\n" + std::string(35, 'x') + "\"... (" +
                             std::to_string(name.size()) + " bytes), which is not a table's name"));
  EXPECT_FALSE(log().Contains("bell\n"));
}

TEST_F(ConfigVersionsTest, ScriptedLoadAllFetchesTheNewerTablesOneAfterAnother) {
  // A fresh data folder, as the run in docs/devtools.md: every listed table is newer on the server.
  ASSERT_TRUE(PlayScript("config-load-all.txt"));
  fs::remove(server_.folder / "CarStartValue_1.xml");  // one fails on the way; the others still load
  Open();
  const std::vector<std::string> newer = {"LevelData.xml", "CarSettings0.xml", "CarStartValue_1.xml", "ShopPricesCar1.xml"};
  std::vector<std::string> listed;
  for (const auto& node : view()->allNodes()) listed.push_back(node->tableName());
  EXPECT_EQ(listed, newer);
  for (const auto& [name, row] : Rows()) EXPECT_TRUE(row.green) << name;
  // Each download starts once the one before has ended: the loaded rows grow in list order.
  std::vector<std::string> loadedOrder;
  while (world().time().frameCount < 240) {
    Run(1);
    for (const auto& node : view()->allNodes())
      if (!node->loadButton->interactable && std::find(loadedOrder.begin(), loadedOrder.end(), node->tableName()) == loadedOrder.end())
        loadedOrder.push_back(node->tableName());
  }
  EXPECT_EQ(loadedOrder, (std::vector<std::string>{"LevelData.xml", "CarSettings0.xml", "ShopPricesCar1.xml"}));
  EXPECT_FALSE(busy());
  for (const char* name : {"LevelData.xml", "CarSettings0.xml", "ShopPricesCar1.xml"})
    EXPECT_EQ(TempDir::Read(dataDir() / name), TempDir::Read(testing_support::FixturesDir() / "config-server" / name)) << name;
  EXPECT_FALSE(fs::exists(dataDir() / "CarStartValue_1.xml"));
  EXPECT_TRUE(RowOf("CarStartValue_1.xml")->loadButton->interactable);
}

// Load all presses every row's button in order: a cached table as new as the server's (a grey
// button) is fetched again, and a row older than its cached copy, which has no listener, is passed.
TEST_F(ConfigVersionsTest, LoadAllPressesEveryRowsButtonGreyOnesToo) {
  Cache("CarStartValue_1.xml", DateTime::FromParts(2026, 12, 5, 12, 0));  // as new as the server's
  Cache("CarSettings2.xml", DateTime::FromParts(2026, 12, 5, 7, 15));     // newer than the server's
  Open();
  ASSERT_FALSE(RowOf("CarStartValue_1.xml")->loadButton->interactable);
  view()->loadAllButton->Click();
  while (world().time().frameCount < 240) Run(1);
  EXPECT_FALSE(busy());
  for (const char* name : {"LevelData.xml", "CarSettings0.xml", "CarStartValue_1.xml", "ShopPricesCar1.xml"})
    EXPECT_EQ(TempDir::Read(dataDir() / name), TempDir::Read(testing_support::FixturesDir() / "config-server" / name))
        << name;
  EXPECT_EQ(TempDir::Read(dataDir() / "CarSettings2.xml"), "<cached />");
  // The grey row fetched again is still cached and as new as the server's: its date stays.
  EXPECT_EQ(RowOf("CarStartValue_1.xml")->cacheDateText->text, "05.12 12:00");
  EXPECT_EQ(RowOf("LevelData.xml")->cacheDateText->text, "10.12 08:30") << "a green row shows the server's date";
}

// A content without its version list writes one from its own tables, where the list is read from;
// the data folder (the cache) gets none. Where the content cannot be written, that is an error and
// the list made is still used.
TEST_F(ConfigVersionsTest, AContentWithoutItsListWritesOneFromItsTables) {
  TempDir content;
  fs::create_directories(content / "tables");
  TempDir::Write(content / "tables" / "LevelData.xml", "<LevelData />");
  Touch(content / "tables" / "LevelData.xml", DateTime::FromParts(2026, 11, 2, 10, 0));
  TempDir::Write(content / "tables" / "ShopPricesCar1.xml", "<ShopData />");
  Touch(content / "tables" / "ShopPricesCar1.xml", DateTime::FromParts(2026, 11, 3, 11, 30));
  TempDir::Write(content / "tables" / "notes.txt", "not a table");
  Cache("ShopPricesCar1.xml", DateTime::FromParts(2026, 12, 5, 7, 15));
  {
    testing_support::ContentSwap swap(content.path());
    DebugConfig config;
    EXPECT_TRUE(config.GetLocalConfigs());
    ASSERT_EQ(config.localConfigs.allConfigs.size(), 2u);
    const DebugConfig::Config& level = config.localConfigs.allConfigs[0];
    const DebugConfig::Config& shop = config.localConfigs.allConfigs[1];
    EXPECT_EQ(level.fileName, "LevelData.xml");
    EXPECT_EQ(level.lastModified, DateTime::FromParts(2026, 11, 2, 10, 0));
    EXPECT_FALSE(level.cached);
    EXPECT_EQ(shop.fileName, "ShopPricesCar1.xml");
    EXPECT_EQ(shop.lastModified, DateTime::FromParts(2026, 12, 5, 7, 15)) << "the cached copy's time";
    EXPECT_TRUE(shop.cached);

    const auto written = engine::Xml::Deserialize<DebugConfig::AllConfigs>(
        TempDir::Read(content / "tables" / "DebugVersions.xml"));
    ASSERT_TRUE(written) << written.error();
    ASSERT_EQ(written->allConfigs.size(), 2u);
    EXPECT_EQ(written->allConfigs[1].fileName, "ShopPricesCar1.xml");
    EXPECT_EQ(written->allConfigs[1].lastModified, DateTime::FromParts(2026, 11, 3, 11, 30));
    EXPECT_FALSE(written->allConfigs[1].cached);
    EXPECT_FALSE(fs::exists(dataDir() / "DebugVersions.xml"));
    EXPECT_FALSE(log().Contains(engine::LogLevel::Error, ""));

    // Once written it is read, not made again.
    Touch(content / "tables" / "LevelData.xml", DateTime::FromParts(2026, 12, 20, 9, 0));
    EXPECT_TRUE(config.GetLocalConfigs());
    EXPECT_EQ(config.localConfigs.allConfigs[0].lastModified, DateTime::FromParts(2026, 11, 2, 10, 0));
  }
  // A content folder that cannot take the list (its tables folder is a file here).
  TempDir locked;
  TempDir::Write(locked / "tables", "a file");
  testing_support::ContentSwap swap(locked.path());
  DebugConfig config;
  EXPECT_TRUE(config.GetLocalConfigs());
  EXPECT_TRUE(config.localConfigs.allConfigs.empty());
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "DebugConfig: the version list could not be written to " +
                                                          (locked / "tables").string()));
  EXPECT_FALSE(fs::exists(dataDir() / "DebugVersions.xml"));
}

TEST_F(ConfigVersionsTest, WithoutNetworkNothingIsListedNorFetched) {
  Cache("CarSettings0.xml", DateTime::FromParts(2026, 12, 5, 7, 15));
  // The device has no network.
  device_->networkReachable = false;
  Open();
  Run(3);
  EXPECT_FALSE(busy());
  EXPECT_TRUE(view()->allNodes().empty());
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Network is not reachable"));
  std::optional<bool> answer;
  view()->StartRoutine(view()->config()->UpdateFile("LevelData.xml", [&](bool ok) { answer = ok; }));
  EXPECT_EQ(answer, false);
  EXPECT_FALSE(fs::exists(dataDir() / "LevelData.xml"));
  ResetWorld();
  // The network is there but nothing answers on the port of a server that has gone.
  device_->networkReachable = true;
  log().Clear();
  std::string address;
  {
    testing_support::LocalFtpServer gone;
    address = gone.Url("/");
  }
  Account(address);
  Open();
  Run(300);
  EXPECT_FALSE(busy());
  EXPECT_TRUE(view()->allNodes().empty());
  EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "Network is not reachable"));
}

TEST_F(ConfigVersionsTest, ClearEmptiesTheCacheAndTheSwitchSetsUseCache) {
  Cache("CarSettings0.xml", DateTime::FromParts(2026, 12, 5, 7, 15));
  TempDir::Write(dataDir() / "keep.json", "{}");
  Open();
  view()->toggle->SetIsOn(true);
  EXPECT_TRUE(ConfigSettings::Instance().useCache);
  view()->clearButton->Click();
  Run(5);
  EXPECT_FALSE(fs::exists(dataDir() / "CarSettings0.xml"));
  EXPECT_TRUE(fs::exists(dataDir() / "keep.json"));
  // The scene was loaded again: the list is built anew from the empty cache.
  EXPECT_TRUE(view()->toggle->isOn());
  EXPECT_EQ(Rows().count("CarSettings2.xml"), 0u);
  EXPECT_EQ(Rows().count("CarSettings0.xml"), 1u);
  EXPECT_EQ(Rows()["CarSettings0.xml"].cacheDate, "");
  view()->backButton->Click();
  Run(1);
  EXPECT_EQ(view(), nullptr);
}

}  // namespace
