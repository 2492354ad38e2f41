#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/device/GameServices.h"
#include "engine/device/RemoteConfig.h"
#include "engine/device/SocialLogin.h"
#include "tests/support/device/FakeGameServices.h"
#include "tests/support/device/FakeRemoteConfig.h"

namespace fs = std::filesystem;

namespace {

// A folder that exists as long as the object does. Declare it before the objects that use it:
// locals are destroyed in reverse order, so the folder goes last.
class TempFolder {
 public:
  // The name keeps tests of one process apart and the process id keeps parallel runs apart.
  // Clearing first removes what an aborted run with the same id may have left.
  explicit TempFolder(const std::string& name)
      : path(fs::temp_directory_path() / ("gravelrush-" + name + "-" + std::to_string(getpid()))) {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~TempFolder() { fs::remove_all(path); }
  fs::path path;
};

TEST(RemoteConfigTest, DesktopFetchReadsTheFileAndReportsCompletion) {
  TempFolder folder("remote");
  fs::path file = folder.path / engine::DesktopRemoteConfig::kFileName;
  engine::DesktopRemoteConfig config{engine::DataFolder(folder.path)};
  std::vector<bool> completions;
  auto id = config.fetchCompleted.Add([&](bool fetched) { completions.push_back(fetched); });

  EXPECT_EQ(config.GetInt("TIME_SHOW_INTERS", 90), 90) << "nothing counts before a fetch";
  {
    engine::Log::Capture log;
    config.Fetch();  // no file yet
    // Completion is reported for a failed fetch too, with false, so whoever waits for the fetch is
    // not left hanging.
    EXPECT_EQ(completions, std::vector<bool>{false});
    EXPECT_TRUE(log.Lines().empty()) << "no file is no error";
  }
  EXPECT_TRUE(config.GetBool("ENABLE_BANNER", true));

  // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
  // before Fetch reads it.
  std::ofstream(file) << R"({"TIME_SHOW_INTERS": 60, "ENABLE_BANNER": false, "ENABLE_RATE": 1,
    "REMOTE_LOADINGBANNER_POS": "7", "flag_text": "false", "big": 99999999999, "half": 1.5, "list": [1]})";
  config.Fetch();
  EXPECT_EQ(completions, (std::vector<bool>{false, true}));
  // The default passed is -5, so -5 means the value could not serve as an int: 99999999999 is
  // beyond the int range, 1.5 is not whole and a list is no number. The text "7" is converted and
  // false reads as 0.
  struct IntCase {
    const char* key;
    int expected;
  } ints[] = {{"TIME_SHOW_INTERS", 60}, {"REMOTE_LOADINGBANNER_POS", 7}, {"ENABLE_BANNER", 0},
              {"big", -5},            {"half", -5},                    {"list", -5},      {"absent", -5}};
  for (const auto& c : ints) EXPECT_EQ(config.GetInt(c.key, -5), c.expected) << c.key;
  // Where a value converts, the default is the opposite of the expected result, so falling back to
  // it would fail the check. The list and the absent key do fall back: true stays true, false
  // stays false.
  struct BoolCase {
    const char* key;
    bool defaultValue, expected;
  } bools[] = {{"ENABLE_BANNER", true, false}, {"ENABLE_RATE", false, true}, {"flag_text", true, false},
               {"half", false, true},          {"list", true, true},        {"absent", false, false}};
  for (const auto& c : bools) EXPECT_EQ(config.GetBool(c.key, c.defaultValue), c.expected) << c.key;

  // A malformed file fetches nothing: the values of the last good fetch stay.
  engine::Log::Capture log;
  // Opening the stream again truncates the file, leaving JSON that breaks off after the colon.
  std::ofstream(file) << "{\"TIME_SHOW_INTERS\": ";
  config.Fetch();
  EXPECT_EQ(completions.back(), false);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, file.string()));
  EXPECT_EQ(config.GetInt("TIME_SHOW_INTERS", 90), 60);
  // So does a number beyond a double, which the reader reports as an error of its own kind.
  std::ofstream(file) << R"({"TIME_SHOW_INTERS": 1e400})";
  config.Fetch();
  EXPECT_EQ(completions.back(), false);
  EXPECT_EQ(config.GetInt("TIME_SHOW_INTERS", 90), 60);

  config.fetchCompleted.Remove(id);
  config.Fetch();
  // Four fetches were heard, as false, true, false, false; the fifth ran after the listener was
  // removed.
  EXPECT_EQ(completions.size(), 4u);
}

TEST(RemoteConfigTest, FakeCompletesWhenTheTestSays) {
  auto fake = std::make_shared<testing_support::FakeRemoteConfig>();
  auto before = engine::RemoteConfig::Install(fake);
  bool done = false;
  engine::RemoteConfig::Current().fetchCompleted.Add([&](bool) { done = true; });
  engine::RemoteConfig::Current().Fetch();
  // The fake's Fetch is only counted. The values arrive and the event fires in CompleteFetch, so a
  // test can look at the state in between.
  EXPECT_EQ(fake->fetches, 1);
  EXPECT_FALSE(done);
  fake->CompleteFetch({{"ENABLE_BANNER", false}});
  EXPECT_TRUE(done);
  EXPECT_FALSE(engine::RemoteConfig::Current().GetBool("ENABLE_BANNER", true));
  engine::RemoteConfig::Install(before);
}

TEST(GameServicesTest, DesktopSignsInToNothingAndSaysSo) {
  engine::Log::Capture log;
  engine::DesktopGameServices services;
  // Optional, so that a callback that never ran differs from one that reported false.
  std::optional<bool> result;
  services.Authenticate([&](bool success) { result = success; });
  EXPECT_EQ(result, false);
  EXPECT_FALSE(services.IsAuthenticated());
  EXPECT_TRUE(log.Contains("not signed in"));

  testing_support::FakeGameServices fake;
  fake.Authenticate([&](bool success) { result = success; });
  EXPECT_TRUE(fake.CompleteSignIn(true));
  EXPECT_EQ(result, true);
  EXPECT_TRUE(fake.IsAuthenticated());
  // The first completion used up the pending request, so a second finds nobody to answer.
  EXPECT_FALSE(fake.CompleteSignIn(true)) << "answered already";
}

// The desktop's social login answers at once from its setting: the account the variable names,
// or a failure without one (unset or empty); the id itself stays out of the log.
TEST(SocialLoginTest, DesktopAnswersAtOnceWithTheAccountItsSettingNames) {
  struct Case {
    const char* variable;  // nullptr: unset
    bool success;
  };
  for (const Case& c : {Case{"player-7", true}, Case{"", false}, Case{nullptr, false}}) {
    SCOPED_TRACE(c.variable ? c.variable : "unset");
    if (c.variable) setenv(engine::DesktopSocialLogin::kAccountVariable, c.variable, 1);
    else unsetenv(engine::DesktopSocialLogin::kAccountVariable);
    engine::Log::Capture log;
    std::optional<std::pair<bool, std::string>> answer;
    engine::DesktopSocialLogin::FromEnvironment()->LogIn([&](bool success, const std::string& id) { answer = {success, id}; });
    ASSERT_TRUE(answer.has_value()) << "answered before LogIn returned";
    EXPECT_EQ(answer->first, c.success);
    // The variable is read only on success, so the unset case never makes a string from nullptr. A
    // failure comes with an empty id.
    EXPECT_EQ(answer->second, c.success ? c.variable : "");
    EXPECT_FALSE(log.Contains("player-7"));
  }
  unsetenv(engine::DesktopSocialLogin::kAccountVariable);
}

TEST(DeviceTest, ConsentMetadataIsKeptAcrossRestarts) {
  TempFolder folder("device");
  engine::DesktopDevice::Options options;
  options.folder = engine::DataFolder(folder.path);
  {
    // The scope ends the first device before the second is made. They share only the folder, so
    // the value read below must have come from disk, and it is the later of the two writes.
    engine::DesktopDevice device(options);
    EXPECT_FALSE(device.AdConsentMetadata("gdpr", "consent").has_value());
    device.SetAdConsentMetadata("gdpr", "consent", "false");
    device.SetAdConsentMetadata("gdpr", "consent", "true");
  }
  engine::DesktopDevice again(options);
  EXPECT_EQ(again.AdConsentMetadata("gdpr", "consent"), "true");
  EXPECT_FALSE(again.AdConsentMetadata("ccpa", "consent").has_value());

  // A file that does not read is taken as no consent yet, never a reason not to start.
  std::ofstream(folder.path / engine::DesktopDevice::kConsentFileName) << R"({"gdpr": {"consent": 1e400}})";
  engine::Log::Capture log;
  engine::DesktopDevice damaged(options);
  EXPECT_FALSE(damaged.AdConsentMetadata("gdpr", "consent").has_value());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "ad_consent.json: not JSON"));
}

// The screen saver is the window's: a wish made before the window opens (a launch's first frame
// is made on another thread meanwhile) is kept and applied once it has, on the window's thread.
TEST(DeviceTest, TheScreenAwakeWishWaitsForTheWindow) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const std::string wasDriver = driver ? driver : "";
  // The dummy driver needs no display. It has to be chosen before the video subsystem starts,
  // which is when SDL reads the variable.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  // Gives the test a known start: with the saver off, the wish for false has a visible effect, and
  // it must not show before WindowOpened.
  SDL_DisableScreenSaver();  // as SDL's video starts
  engine::DesktopDevice device;
  device.SetKeepScreenAwake(false);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled()) << "changed before the window opened";
  device.WindowOpened();
  // The wish is the inverse of SDL's flag: not keeping the screen awake means the saver is
  // enabled.
  EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  device.SetKeepScreenAwake(true);
  EXPECT_FALSE(SDL_IsScreenSaverEnabled());
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  if (driver) setenv("SDL_VIDEODRIVER", wasDriver.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
}

TEST(DeviceTest, DesktopLogsTheAddressAndQuitsThroughTheFrameLoop) {
  engine::Log::Capture log;
  // With no quit handler, Quit only raises the flag that QuitRequested reports; the device further
  // down has a handler, which Quit calls.
  engine::DesktopDevice device({.appId = "org.example.game", .folder = {}, .openUrlsInBrowser = false, .quit = {}});  // opens no browser
  device.OpenUrl("market://details?id=" + device.AppId());
  EXPECT_TRUE(log.Contains("Open URL: market://details?id=org.example.game"));
  device.SetKeepScreenAwake(true);
  EXPECT_TRUE(device.KeepScreenAwake());
  EXPECT_FALSE(device.QuitRequested());
  device.Quit();
  EXPECT_TRUE(device.QuitRequested());

  engine::DesktopDevice::Options options;
  bool quit = false;
  options.quit = [&] { quit = true; };
  engine::DesktopDevice app(options);
  app.Quit();
  EXPECT_TRUE(quit);
}

}  // namespace
