// A race's fuel fee over the real garage, loading screen and race scenes: each way a start from
// the garage can end, with the fuel read from the settings store's file when the run has ended and
// again after the next start. A fee is spent once the race has its car and given back once
// otherwise, also when the run ends before the race (a scene that does not read, a kill).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/fuel/GameEnergyLogic.h"
#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "engine/core/Content.h"
#include "engine/input/InputSystem.h"
#include "engine/store/SettingsStore.h"
#include "engine/xml/Xml.h"
#include "garage/upgrades/UIShopView.h"
#include "tests/support/MapFixture.h"

namespace {

namespace fs = std::filesystem;

// The settings-store entry of a fee that waits for its race.
constexpr const char* kPendingKey = "pendingRaceFuel";

enum class Broken { Nothing, Missing, Unreadable };
enum class Then { Wait, Back, BackKey, KillOnTheLoadingScreen };

struct Case {
  const char* name;
  Broken broken;
  const char* kind;  // the content folder of the broken file ("scenes", "templates")
  std::string file;  // its name; "race" stands for the race's scene
  Then then;
  const char* endsOn;  // the scene in charge when the run ends
  int fuelAfterRun;    // in the file when the run has ended (50 at the start, a race costs 5)
  int fuelAfterNextStart;
};

class RaceFuelTest : public map_testing::MapTest {
 protected:
  /// Level 2 of pack 1, which the saves have chosen.
  static std::string RaceScene() {
    return "1_" + std::to_string(Config::Load<GameData>("LevelData").packs[0].levels[1].baseLevel);
  }

  /// The game's content, linked into a folder of this test, but for one file left out or unreadable.
  void BreakContent(const Case& c) {
    const fs::path game = engine::Content::root();
    const fs::path root = saves_.parent_path() / "content";
    const std::string file = (c.file == "race" ? RaceScene() : c.file) + ".json";
    fs::create_directories(root / c.kind);
    for (const auto& entry : fs::directory_iterator(game))
      if (entry.path().filename() != c.kind) fs::create_symlink(entry.path(), root / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(game / c.kind))
      if (entry.path().filename() != file) fs::create_symlink(entry.path(), root / c.kind / entry.path().filename());
    if (c.broken == Broken::Unreadable) TempDir::Write(root / c.kind / file, "{\"objects\": [");
    content_.emplace(root);
  }

  /// The saved fuel and whether a fee is pending, as the store's file holds them.
  struct OnDisk {
    int fuel = -1;
    bool pending = false;
  };
  OnDisk ReadDisk() const {
    std::shared_ptr<engine::SettingsStore> disk = engine::SettingsStore::Open(saves_ / "settings.db");
    auto game = engine::Xml::Deserialize<ProgressManager::Game>(disk->GetString(kGameKey));
    EXPECT_TRUE(game.ok()) << game.error();
    return {game.ok() ? game->energy : -1, disk->HasKey(kPendingKey)};
  }

  /// Plays from the garage-player's saves: Play in the garage, the case's step a sixth of a second
  /// later (within the garage's half-second wait), then frames until the app would stop or the race
  /// has run for a second. The run ends as the app ends (the store saved), or killed.
  void Run(const Case& c) {
    UseFreshSaves();
    ProgressManager::tutorial().p_tutorShop = 1;  // no overlay for the back key to close first
    if (c.broken != Broken::Nothing) BreakContent(c);
    LoadScene("ShopNew 2");
    RunFrames(2);
    UIShopView* view = world().FindObjectOfType<UIShopView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Race && view->Race->object().activeSelf());
    ASSERT_EQ(GameEnergyLogic::instance().Energy(), 50);
    view->Race->Click();
    ASSERT_EQ(GameEnergyLogic::instance().Energy(), 45) << "Play charges";
    RunFrames(10);
    if (c.then == Then::Back) view->BackButton->Click();
    if (c.then == Then::BackKey) engine::InputSystem::Of(world()).PressKey(engine::KeyCode::Escape);
    const int frames = static_cast<int>((0.5f + GameManagerBase::kPreloaderSeconds + 1) / kFrame);
    for (int frame = 0; frame < frames && !world().quitRequested(); ++frame) {
      RunFrames(1);
      if (c.then == Then::KillOnTheLoadingScreen && world().activeSceneName() == "Preloader") return;
    }
    engine::SettingsStore::Current().Save();
  }

  /// A fresh copy of the garage-player's saves (3000 coins, a full tank of 50, level 2 of pack 1
  /// chosen), opened.
  void UseFreshSaves() {
    const fs::path folder = dataDir() / ("run" + std::to_string(++runs_));
    saves_ = folder / "saves";
    fs::create_directories(folder);
    fs::copy(testing_support::FixturesDir() / "data" / "garage-player", saves_);
    OpenSaves(saves_);
  }

  /// The next start: the saves read afresh from the file, the fuel logic made as the boot makes
  /// it, and the run ended.
  void NextStart() {
    ResetWorld();
    OpenSaves(saves_);
    GameEnergyLogic::Init();
    RunFrames(1);
    engine::SettingsStore::Current().Save();
  }

  fs::path saves_;
  int runs_ = 0;
  std::optional<testing_support::ContentSwap> content_;
};

TEST_F(RaceFuelTest, AStartFromTheGarageSpendsItsFeeOnlyWhenTheRaceHasItsCar) {
  const Case cases[] = {
      {"the race starts", Broken::Nothing, "", "", Then::Wait, "race", 45, 45},
      {"the player car template does not read", Broken::Unreadable, "templates", "Car_Player_0", Then::Wait,
       "Preloader", 50, 50},
      {"no loading screen: the race loads directly", Broken::Missing, "scenes", "Preloader", Then::Wait, "race",
       45, 45},
      {"the race scene does not read", Broken::Unreadable, "scenes", "race", Then::Wait, "", 45, 50},
      {"the race scene is not there", Broken::Missing, "scenes", "race", Then::Wait, "ShopNew 2", 50, 50},
      {"Back while the start waits", Broken::Nothing, "", "", Then::Back, "CarSelect", 50, 50},
      {"the back key while the start waits", Broken::Nothing, "", "", Then::BackKey, "CarSelect", 50, 50},
      {"Back while the start waits, with no scene to go back to", Broken::Missing, "scenes", "CarSelect",
       Then::Back, "ShopNew 2", 50, 50},
      {"killed on the loading screen", Broken::Nothing, "", "", Then::KillOnTheLoadingScreen, "Preloader", 45, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    content_.reset();
    log().Clear();
    Run(c);
    if (HasFatalFailure()) return;
    const bool fails = std::string(c.endsOn).empty();
    EXPECT_EQ(!world().failure().empty(), fails) << world().failure();
    if (!fails) {
      EXPECT_EQ(world().activeSceneName(), c.endsOn == std::string("race") ? RaceScene() : c.endsOn);
    }
    const OnDisk afterRun = ReadDisk();
    EXPECT_EQ(afterRun.fuel, c.fuelAfterRun);
    // A fee still pending when the run ended is the next start's to give back.
    EXPECT_EQ(afterRun.pending, c.fuelAfterRun != c.fuelAfterNextStart);

    content_.reset();
    NextStart();
    EXPECT_EQ(ReadDisk().fuel, c.fuelAfterNextStart);
    EXPECT_FALSE(ReadDisk().pending);
    // A later load that is refused, and another start, charged nothing and give nothing.
    GameManager::instance().LoadLevel("NoSuchScene", true);
    NextStart();
    EXPECT_EQ(ReadDisk().fuel, c.fuelAfterNextStart);
    EXPECT_EQ(log().Count("fuel is given back"), c.fuelAfterNextStart == 50 ? 1u : 0u);
  }
}

// The stored fee is input like any other saved value: one that no charge leaves is dropped.
TEST_F(RaceFuelTest, AStoredFeeOutsideWhatATankHoldsIsNotPouredIn) {
  for (int stored : {-5, 0, (1 << 24) + 1}) {
    SCOPED_TRACE(stored);
    ResetWorld();
    log().Clear();
    UseFreshSaves();
    engine::SettingsStore::Current().SetInt(kPendingKey, stored);
    engine::SettingsStore::Current().Save();
    NextStart();
    EXPECT_EQ(ReadDisk().fuel, 50);
    EXPECT_FALSE(ReadDisk().pending);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "pendingRaceFuel " + std::to_string(stored)));
  }
}

}  // namespace
