// The developer scenes: each holds its harness and runs for five seconds without an error, and the
// harnesses' own rules that a scene run does not show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/audio/AudioSerialization.h"
#include "core/settings/ConfigSettings.h"
#include "devtools/AudioManagerExample.h"
#include "devtools/AudioTest.h"
#include "devtools/Car2DControllerExample.h"
#include "devtools/AIControllerExample.h"
#include "devtools/CameraController.h"
#include "devtools/ObjectsActivatorExample.h"
#include "devtools/CameraFollowExample.h"
#include "devtools/CameraExample.h"
#include "devtools/CreateRocket.h"
#include "devtools/SphereController.h"
#include "devtools/DebugSceneView.h"
#include "devtools/Destruction.h"
#include "devtools/test.h"
#include "devtools/ParticlePoolExample.h"
#include "devtools/ParticlePoolExampleCall.h"
#include "devtools/RaceManagerExample.h"
#include "devtools/SpeedTestExample.h"
#include "devtools/TestLocalization.h"
#include "devtools/mockLogicShop.h"
#include "devtools/testImages.h"
#include "devtools/test_pool.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiImage.h"
#include "engine/xml/Xml.h"
#include "race/GameRandom.h"
#include "tests/support/ScreensFixture.h"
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
  using Holds = bool (DeveloperScenesTest::*)();
  using T = DeveloperScenesTest;
  struct Case {
    const char* scene;
    std::vector<Holds> holds;
  };
  const Case cases[] = {
      {"TestCar", {&T::Holds<SpeedTestExample>, &T::Holds<Car2DControllerExample>, &T::Holds<AIControllerExample>,
                   &T::Holds<CameraFollowExample>}},
      {"TestRace", {&T::Holds<RaceManagerExample>}},
      {"TestRockets", {&T::Holds<CreateRocket>, &T::Holds<SphereController>}},
      {"TestDestruction", {&T::Holds<Destruction>}},
      {"TestCulling", {&T::Holds<test>}},
      {"TestCamera", {&T::Holds<CameraController>, &T::Holds<CameraExample>, &T::Holds<ObjectsActivatorExample>}},
      {"DemoAudio", {&T::Holds<AudioManagerExample>}},
      {"DemoAudioFacade", {&T::Holds<AudioTest>}},
      {"DemoLocalization", {&T::Holds<TestLocalization>}},
      {"DemoShop", {&T::Holds<mockLogicShop>}},
      {"DemoPool", {&T::Holds<test_pool>}},
      {"DemoParticlePool", {&T::Holds<ParticlePoolExampleCall>}},
      {"DemoImages", {&T::Holds<testImages>}},
      {"ConfigVersions", {&T::Holds<DebugSceneView>, &T::Holds<DebugSceneModel>}},
  };
  testing_support::LocalFtpServer server;
  server.Serve(testing_support::FixturesDir() / "config-server");
  TempDir::Write(dataDir() / "dev-account.json", R"({"httpAddress": ")" + server.Url("/") +
                                                     R"(", "username": ")" + server.user + R"(", "password": ")" +
                                                     server.password + R"("})");
  for (const Case& c : cases) {
    ConfigSettings::Reset();
    log().Clear();
    ASSERT_TRUE(world().LoadSceneNow(c.scene)) << c.scene;
    for (size_t i = 0; i < c.holds.size(); ++i) EXPECT_TRUE((this->*c.holds[i])()) << c.scene << " #" << i;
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

TEST_F(DeveloperScenesTest, TheKeyboardCarDrivesOnlyWhenItWritesItsGhost) {
  for (bool writeGhost : {true, false}) {
    ASSERT_TRUE(world().LoadSceneNow("TestCar"));
    auto* car = world().FindObjectOfType<Car2DControllerExample>();
    ASSERT_NE(car, nullptr);
    car->WriteGhost = writeGhost;
    RunFrames(30);
    const float start = car->transform().position().x;
    engine::InputSystem::Of(world()).KeyDown(engine::KeyCode::UpArrow);
    RunFrames(120);
    engine::InputSystem::Of(world()).KeyUp(engine::KeyCode::UpArrow);
    RunFrames(1);
    EXPECT_EQ(car->EngineModule.Inited, writeGhost);
    EXPECT_EQ(car->SuspensionModule.Enabled, writeGhost);
    // Without the modules set up there is no engine to drive it (it only rolls where the ground takes it).
    if (writeGhost) {
      EXPECT_GT(car->transform().position().x - start, 3);
    }
    // The car that drives itself beside it.
    auto* ai = world().FindObjectOfType<AIControllerExample>();
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->EngineModule.Inited && ai->SuspensionModule.Enabled && ai->TurboModule.Enabled);
    ResetWorld();
  }
}

// X pressed fires the keyboard car's weapon: a rocket of its store flies and its tank drops.
TEST_F(DeveloperScenesTest, TheKeyboardCarFiresItsWeaponOnX) {
  ASSERT_TRUE(world().LoadSceneNow("TestCar"));
  auto* car = world().FindObjectOfType<Car2DControllerExample>();
  ASSERT_NE(car, nullptr);
  car->WriteGhost = true;
  // The example car's template carries a launcher without rockets: it is given three.
  car->WeaponModule.barrel.MaxValue = car->WeaponModule.barrel.Value = 3;
  world().time().fixedDeltaTime = kFrame;  // the keys are read each physics step: one a frame
  RunFrames(30);
  Car2DWeaponModuleBase& weapon = car->WeaponModule;
  ASSERT_TRUE(weapon.Inited);
  ASSERT_FALSE(weapon.Storage.empty());
  auto inFlight = [&] {
    int flying = 0;
    for (const auto& rocket : weapon.Storage) flying += rocket.alive() && rocket.object().activeSelf();
    return flying;
  };
  EXPECT_EQ(inFlight(), 0);
  const float tank = weapon.barrel.Value;
  engine::InputSystem::Of(world()).KeyDown(engine::KeyCode::X);
  RunFrames(2);
  engine::InputSystem::Of(world()).KeyUp(engine::KeyCode::X);
  RunFrames(1);
  EXPECT_EQ(inFlight(), 1);
  EXPECT_LT(weapon.barrel.Value, tank);
}

TEST_F(DeveloperScenesTest, TheSoundDemosPlayButtonTurnsIntoStopAndBack) {
  ASSERT_TRUE(world().LoadSceneNow("DemoAudio"));
  RunFrames(2);
  auto* demo = world().FindObjectOfType<AudioManagerExample>();
  ASSERT_NE(demo, nullptr);
  EXPECT_GT(demo->fileNames.size(), 10u);  // every sound of the sound table
  auto press = [this](float x, float y) {
    engine::InputSystem::Of(world()).Tap({x, 720 - y});
    RunFrames(3);
  };
  press(85, 47);  // "Play random sound"
  ASSERT_TRUE(demo->id.has_value());
  EXPECT_NE(std::find(demo->fileNames.begin(), demo->fileNames.end(), *demo->id), demo->fileNames.end());
  press(85, 47);  // "Stop " + the id
  EXPECT_FALSE(demo->id.has_value());
  press(85, 47);
  ASSERT_TRUE(demo->id.has_value());
  press(85, 137);  // "Stop all sounds"
  EXPECT_FALSE(demo->id.has_value());
  // The facade's demo offers its placeholder names, which play nothing.
  ResetWorld();
  ASSERT_TRUE(world().LoadSceneNow("DemoAudioFacade"));
  RunFrames(2);
  auto* facade = world().FindObjectOfType<AudioTest>();
  ASSERT_NE(facade, nullptr);
  EXPECT_EQ(facade->fileNames, (std::vector<std::string>{"YOUR_SOUND_NAME_1", "YOUR_SOUND_NAME_2"}));
  EXPECT_EQ(facade->backGroundName, "YOUR_BACKGROUND_SOUND_NAME");
}

// The sound manager demo's own operations: the volumes it sets to 1 as it starts, plays that
// the manager keeps, and its reader of XML text, which gives nothing for an empty document and
// fails on a document of another type.
TEST_F(DeveloperScenesTest, TheSoundManagerDemoOperatesTheManagerAndReadsOnlyItsOwnType) {
  QRVA::AudioManager::instance().SetMusicVolume(0.25f);
  AudioManagerExample::SetSoundVolume(0.5f);
  EXPECT_FLOAT_EQ(QRVA::AudioManager::instance().soundVolume(), 0.5f);
  ASSERT_TRUE(world().LoadSceneNow("DemoAudio"));
  RunFrames(2);
  ASSERT_NE(world().FindObjectOfType<AudioManagerExample>(), nullptr);
  EXPECT_FLOAT_EQ(AudioManagerExample::musicVolume(), 1);
  EXPECT_FLOAT_EQ(AudioManagerExample::soundVolume(), 1);

  Audio::Id id = AudioManagerExample::Play("btn_push");
  ASSERT_EQ(id, Audio::Id("btn_push"));
  EXPECT_TRUE(AudioManagerExample::IsSoundPlaying(id));
  EXPECT_EQ(AudioManagerExample::Play("btn_push"), std::nullopt) << "one instance per name";
  AudioManagerExample::Stop(std::nullopt);
  RunFrames(1);
  EXPECT_FALSE(AudioManagerExample::IsSoundPlaying(id));
  AudioManagerExample::PlayBackgroundMusic("music_gameplay");
  EXPECT_TRUE(AudioManagerExample::isBackgroundMusicPlaying());
  AudioManagerExample::StopBackgroundMusic();

  std::string error;
  EXPECT_EQ(AudioManagerExample::Deserialize<QRVA::AudioSerialization>("  \n", &error), std::nullopt);
  EXPECT_EQ(error, "");
  QRVA::AudioSerialization one;
  one.AddAudio("btn_push", "sfx/");
  const std::string table = engine::Xml::Serialize(one);
  auto read = AudioManagerExample::Deserialize<QRVA::AudioSerialization>(table, &error);
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->files.size(), 1u);
  EXPECT_EQ(read->files[0].fileName, "btn_push");
  EXPECT_EQ(AudioManagerExample::Deserialize<QRVA::AudioSerialization>("<LevelData />", &error), std::nullopt);
  EXPECT_NE(error.find("LevelData"), std::string::npos) << error;
}

// Counts the physics steps at which the picture demo is wiping.
class WipeSteps : public engine::Component {
 public:
  engine::Ref<testImages> demo;
  int steps = 0;
  void OnPhysicsStep() override {
    if (demo && demo->wiping()) ++steps;
  }
};

// The picture demo's diagonal wipe waits a physics step after every diagonal; its scene's four
// buttons each start a further wipe of the next picture, a step at a time, which ends with the
// widget showing that picture whole; a press during a wipe starts nothing.
TEST_F(DeveloperScenesTest, ThePictureDemoWaitsEveryDiagonalAndItsButtonsRunTheFurtherWipes) {
  ASSERT_TRUE(world().LoadSceneNow("DemoImages"));
  auto* demo = world().FindObjectOfType<testImages>();
  ASSERT_NE(demo, nullptr);
  auto* counter = world().CreateObject("Counter").AddComponent<WipeSteps>();
  counter->demo = demo;
  RunFrames(1);
  ASSERT_TRUE(demo->wiping());
  ASSERT_TRUE(demo->text);
  const int w = demo->text->width();
  const int h = demo->text->height();
  while (demo->wiping()) RunFrames(1);
  EXPECT_EQ(counter->steps, 2 * w + 1) << "one step after each of the " << w << " + " << w + 1 << " diagonals";

  // Each wipe's first step (made as the button is pressed), a place it has copied and one it has
  // not, and which places the whole wipe copies.
  using Place = std::pair<int, int>;
  struct Case {
    const char* button;
    int steps;
    Place first, notYet;
    std::function<bool(int, int)> copies;
  };
  auto all = [](int, int) { return true; };
  const Case cases[] = {
      {"TopDown", h + 1, {3, 0}, {3, h - 1}, all},  // one past the top row is the bottom one
      {"BottomUp", h, {3, 0}, {3, 1}, all},
      {"ChangeImage1", w, {0, 0}, {1, 0}, all},
      // The second pass goes over the same diagonals: the corner beyond them keeps the old picture.
      {"ChangeImage2", 2 * w, {0, 0}, {1, 0}, [w](int x, int y) { return x + y <= w - 1; }},
  };
  const engine::Color32 old{255, 0, 255, 255};
  int picture = demo->currentImage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    engine::SceneObject* object = world().Find(c.button);
    ASSERT_NE(object, nullptr);
    auto* button = object->GetComponent<engine::Button>();
    ASSERT_NE(button, nullptr);
    std::shared_ptr<engine::Texture> shown = demo->image->texture;
    shown->SetPixels32(std::vector<engine::Color32>(static_cast<size_t>(w * h), old));
    counter->steps = 0;
    button->Click();
    ASSERT_TRUE(demo->wiping());
    picture = (picture + 1) % static_cast<int>(demo->pictures().size());
    EXPECT_EQ(demo->currentImage, picture);
    const engine::Texture& next = *demo->pictures()[picture];
    EXPECT_EQ(shown->GetPixel32(c.first.first, c.first.second), next.GetPixel32(c.first.first, c.first.second));
    EXPECT_EQ(shown->GetPixel32(c.notYet.first, c.notYet.second), old);
    button->Click();
    EXPECT_EQ(demo->currentImage, picture) << "a press during a wipe starts nothing";
    while (demo->wiping()) RunFrames(1);
    EXPECT_EQ(counter->steps, c.steps);
    EXPECT_EQ(demo->image->texture, shown) << "the widget's own texture is wiped";
    int wrong = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) wrong += shown->GetPixel32(x, y) != (c.copies(x, y) ? next.GetPixel32(x, y) : old);
    EXPECT_EQ(wrong, 0);
  }
}

// Hiding the picture demo mid-wipe ends that wipe; shown again, the demo takes a press.
TEST_F(DeveloperScenesTest, APictureDemoHiddenMidWipeTakesAPressOnceShownAgain) {
  ASSERT_TRUE(world().LoadSceneNow("DemoImages"));
  auto* demo = world().FindObjectOfType<testImages>();
  ASSERT_NE(demo, nullptr);
  RunFrames(3);
  ASSERT_TRUE(demo->wiping());
  demo->object().SetActive(false);
  RunFrames(1);
  demo->object().SetActive(true);
  RunFrames(1);
  const int before = demo->currentImage;
  engine::SceneObject* topDown = world().Find("TopDown");
  ASSERT_NE(topDown, nullptr);
  topDown->GetComponent<engine::Button>()->Click();
  EXPECT_TRUE(demo->wiping());
  EXPECT_EQ(demo->currentImage, (before + 1) % static_cast<int>(demo->pictures().size()));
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
