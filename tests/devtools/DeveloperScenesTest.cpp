// The developer scenes: each holds its harness and runs for five seconds without an error, and the
// harnesses' own rules that a scene run does not show.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/settings/ConfigSettings.h"
#include "devtools/AudioManagerExample.h"
#include "devtools/CameraController.h"
#include "devtools/CreateRocket.h"
#include "devtools/DebugSceneView.h"
#include "devtools/Destruction.h"
#include "devtools/ParticlePoolExample.h"
#include "devtools/RaceManagerExample.h"
#include "devtools/TestLocalization.h"
#include "devtools/mockLogicShop.h"
#include "devtools/testImages.h"
#include "devtools/test_pool.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "race/pools/GameRandom.h"
#include "tests/screens/ScreensFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/net/LocalFtpServer.h"

namespace {

namespace fs = std::filesystem;

class DeveloperScenesTest : public screens_testing::ScreensTest {
 protected:
  DeveloperScenesTest() { unsetenv(ConfigSettings::kPasswordVariable); }
  ~DeveloperScenesTest() override { ConfigSettings::Reset(); }

  /// Whether the loaded scenes hold a T (inactive ones included).
  template <class T>
  bool Holds() {
    return world().FindObjectOfType<T>(true) != nullptr;
  }

  std::string Errors() {
    std::string out;
    for (const auto& line : log().Lines())
      if (line.level == engine::LogLevel::Error) out += line.text + "\n";
    return out;
  }
};

TEST_F(DeveloperScenesTest, EachSceneHoldsItsHarnessAndRunsWithoutAnError) {
  struct Case {
    const char* scene;
    bool (DeveloperScenesTest::*holds)();
  };
  const Case cases[] = {
      {"TestCar", &DeveloperScenesTest::Holds<SpeedTestExample>},
      {"TestRace", &DeveloperScenesTest::Holds<RaceManagerExample>},
      {"TestRockets", &DeveloperScenesTest::Holds<CreateRocket>},
      {"TestDestruction", &DeveloperScenesTest::Holds<Destruction>},
      {"TestCulling", &DeveloperScenesTest::Holds<test>},
      {"TestCamera", &DeveloperScenesTest::Holds<CameraController>},
      {"DemoAudio", &DeveloperScenesTest::Holds<AudioManagerExample>},
      {"DemoAudioFacade", &DeveloperScenesTest::Holds<AudioTest>},
      {"DemoLocalization", &DeveloperScenesTest::Holds<TestLocalization>},
      {"DemoShop", &DeveloperScenesTest::Holds<mockLogicShop>},
      {"DemoPool", &DeveloperScenesTest::Holds<test_pool>},
      {"DemoParticlePool", &DeveloperScenesTest::Holds<ParticlePoolExampleCall>},
      {"DemoImages", &DeveloperScenesTest::Holds<testImages>},
      {"ConfigVersions", &DeveloperScenesTest::Holds<DebugSceneView>},
  };
  testing_support::LocalFtpServer server;
  for (const auto& file : fs::directory_iterator(testing_support::FixturesDir() / "config-server"))
    fs::copy_file(file.path(), server.folder / file.path().filename());
  TempDir::Write(dataDir() / "dev-account.json", R"({"httpAddress": ")" + server.Url("/") +
                                                     R"(", "username": ")" + server.user + R"(", "password": ")" +
                                                     server.password + R"("})");
  for (const Case& c : cases) {
    ConfigSettings::Reset();
    log().Clear();
    ASSERT_TRUE(world().LoadSceneNow(c.scene)) << c.scene;
    EXPECT_TRUE((this->*c.holds)()) << c.scene;
    RunFrames(300);
    EXPECT_EQ(Errors(), "") << c.scene;
    ResetWorld();
  }
}

TEST_F(DeveloperScenesTest, ShopDemoSwitchesTheWindowsTabsOverItsOwnController) {
  ASSERT_TRUE(world().LoadSceneNow("DemoShop"));
  RunFrames(3);
  auto* demo = world().FindObjectOfType<mockLogicShop>();
  ASSERT_TRUE(demo && demo->model());
  EXPECT_TRUE(world().FindObjectOfType<ShopWindowView>(true));
}

TEST_F(DeveloperScenesTest, RaceTimeReadsInWholeSeconds) {
  struct Case {
    float seconds;
    const char* text;
  };
  for (const Case& c : {Case{0, "0:00"}, Case{9.99f, "0:09"}, Case{65.9f, "1:05"}, Case{600, "10:00"}})
    EXPECT_EQ(RaceManagerExample::TimeText(c.seconds), c.text) << c.seconds;
}

TEST_F(DeveloperScenesTest, ExampleDebrisGoesAtTheStepItsTimeIsUp) {
  ASSERT_TRUE(world().LoadSceneNow("DemoParticlePool"));
  RunFrames(1);
  // Steps of a quarter second add up exactly.
  const float step = engine::Time::fixedDeltaTime();
  engine::Time::SetFixedDeltaTime(0.25f);
  ParticlePoolExample& pool = ParticlePoolExample::instance();
  engine::SceneObject* piece = pool.Scrup(ParticlePoolExample::Scrups::scrup1, {0, 0}, 90, 5, 2, true, 0.1f);
  engine::Time::SetFixedDeltaTime(step);
  ASSERT_NE(piece, nullptr);
  ASSERT_EQ(pool.activeScraps.size(), 1u);
  EXPECT_TRUE(pool.isUpdate);
  // Its first step ran as it was thrown; seven in all make its two seconds.
  for (int i = 0; i < 6; ++i) pool.StepScraps(0.25f);
  EXPECT_TRUE(piece->activeSelf());
  pool.StepScraps(0.25f);
  EXPECT_FALSE(piece->activeSelf());
  EXPECT_TRUE(pool.activeScraps.empty());
  // Every copy in use: the pool makes another.
  for (int i = 0; i < 6; ++i) EXPECT_NE(pool.Scrup(ParticlePoolExample::Scrups::scrup1, {0, 0}, 0, 1, 2, false, 0), nullptr);
  EXPECT_EQ(pool.activeScraps.size(), 6u);
}

}  // namespace
