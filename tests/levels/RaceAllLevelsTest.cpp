// Every level of the game raced as a player races it: the progress set to that pack and level with
// the car a player would have there, the race scene loaded through the loading screen as the level
// map loads it, started by the race interface's own briefing and countdown, and driven by the test
// driver (tilting the phone and pressing the display's turbo and rocket buttons) to the result.
// Each level is a test case of its own; each writes its row of the table in the build folder
// (levels/levels.txt), with the summary line on top.
//
// A level must be finished, and its mission met wherever a player can meet it (every mission but
// the Demolisher's, which the reward never counts as met). A failure is a fault of the level's
// content (tools/gen_levels.py, its field in tools/gen_tables.py) or of a car's values
// (tools/gen_tables.py, tools/gen_cars.py), not of this test.
//
// Races are deterministic, so a failing level replays alike. Knobs for a run by hand:
// GRAVELRUSH_ALL_LEVELS=1 races all 72 in the sanitizer build too (gtest's sharding variables
// split them over processes), GRAVELRUSH_STARTER_CAR=1 races the standard starter everywhere (the
// car a time level is laid for), GRAVELRUSH_LEVELS_TRACE=1 prints the car twice a second (on a
// level of kills, rams or the boss also the rockets, the tallies and each opponent's x and health)
// and the driver's presses at the end, GRAVELRUSH_LEVELS_SEED=N races with another seed of chance
// (the cars' draws change, the levels stay): a level met on one seed only is met by luck.
#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "cars/ai/Car2DAIController.h"
#include "cars/player/Car2DController.h"
#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "core/tables/LevelTable.h"
#include "core/tables/GameData.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/SettingsStore.h"
#include "screens/hud/InterfaceModel.h"
#include "tests/support/ProgressFixture.h"
#include "tests/levels/LevelDriver.h"

namespace {

using Mission = SerializableClasses::LevelData::Mission;
using State = GameManager::gameState;

struct Level {
  int pack;
  int level;
};

/// Whether the sanitizer build races only a few levels (GRAVELRUSH_ALL_LEVELS races them all).
bool FewLevels() {
#ifdef GRAVELRUSH_FEW_LEVELS
  return !std::getenv("GRAVELRUSH_ALL_LEVELS");
#else
  return false;
#endif
}

std::vector<Level> Levels() {
  // The sanitizer build races three: the tutorial, a timed water level of the tournament, an arena.
  if (FewLevels()) return {{1, 1}, {5, 2}, {6, 10}};
  std::vector<Level> all;
  for (int p = 1; p <= 6; ++p)
    for (int l = 1; l <= 12; ++l) all.push_back({p, l});
  return all;
}

/// The level of each pack raced a second time with the ghost of its first run (in the sanitizer
/// build, the arena of the three).
bool GhostReplayed(const Level& lv) { return FewLevels() ? lv.pack == 6 : lv.level == 3; }

/// The car a player has on reaching the pack: the standard starter in packs 1 and 2, the pickup
/// bought after pack 2's boss and upgraded as the player goes on (its ram parts too), the
/// tournament car lent at level 4 in pack 5.
struct Loadout {
  int car;
  int upgrades;
};
Loadout LoadoutOf(int pack) {
  switch (pack) {
    case 1:
    case 2: return {0, 0};
    case 3: return {1, 2};
    case 4: return {1, 4};
    case 5: return {4, 4};
    default: return {1, 6};
  }
}

const char* MissionName(Mission m) {
  static const char* names[] = {"Coins", "Kills", "Flips", "Time", "KillBoss", "Demolisher", "Place", "Ram", "Obstacles"};
  return names[static_cast<int>(m)];
}

/// Every mission but the Demolisher's, which the reward never counts as met.
bool Meetable(Mission m) { return m != Mission::Demolisher; }

/// The row's word for a mission the reward never counts as met, which leaves it out of the count.
constexpr const char* kNeverMet = " (the reward never counts it as met)";

std::filesystem::path TableDir() { return std::filesystem::path(GRAVELRUSH_LEVELS_TABLE_DIR); }

/// Writes this level's row, then the table of every row so far under a lock (the cases run in
/// parallel processes).
void Record(const Level& lv, const std::string& row) {
  std::filesystem::create_directories(TableDir() / "rows");
  char name[16];
  std::snprintf(name, sizeof name, "%d_%02d", lv.pack, lv.level);
  std::ofstream(TableDir() / "rows" / name) << row << "\n";
  int lock = ::open((TableDir() / ".lock").c_str(), O_CREAT | O_RDWR, 0644);
  if (lock >= 0) ::flock(lock, LOCK_EX);
  std::vector<std::filesystem::path> rows;
  for (const auto& e : std::filesystem::directory_iterator(TableDir() / "rows")) rows.push_back(e.path());
  std::sort(rows.begin(), rows.end());
  std::ostringstream body;
  int finished = 0, meetable = 0, met = 0;
  for (const auto& path : rows) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    body << line << "\n";
    finished += line.find(" | yes | ") != std::string::npos;
    if (line.find(kNeverMet) == std::string::npos) {
      ++meetable;
      met += line.rfind("| met") != std::string::npos;
    }
  }
  std::ofstream table(TableDir() / "levels.txt");
  table << "levels: " << finished << " of " << rows.size() << " finished; missions met on " << met << " of " << meetable
        << " levels whose mission a player can meet\n\n";
  table << "level | finished | place | time s | target | coins | kills | rams | flips | obstacles | mission\n";
  table << body.str();
  if (lock >= 0) {
    ::flock(lock, LOCK_UN);
    ::close(lock);
  }
}

/// A level raced from the level map as a player races it.
class LevelRaceTest : public testing_support::ProgressTest {
 protected:
  LevelRaceTest() { engine::Log::SetEcho(false); }
  ~LevelRaceTest() override {
    engine::Time::SetTimeScale(1);
    engine::Log::SetEcho(true);
  }

  /// The progress of a player at this level, with the car given.
  void SetProgress(const Level& lv, Loadout loadout) {
    auto& levels = ProgressManager::levels();
    levels.active_pack = static_cast<uint8_t>(lv.pack);
    levels.active_level = static_cast<uint8_t>(lv.level);
    levels.isTurnire = lv.pack == 5;
    // The tutorial race is the first race of a new player; every other level comes after it.
    ProgressManager::tutorial().p_tutorRace = lv.pack == 1 && lv.level == 1 ? 0 : 1;
    // The driver plays with the phone's tilt: the display shows the tilt layout's two buttons.
    ProgressManager::settings().isTilt = true;
    auto& game = ProgressManager::game();
    game.activeCar = loadout.car;
    game.boughtCars[loadout.car] = true;
    auto& upgrades = ProgressManager::cars()[loadout.car];
    int u = loadout.upgrades;
    upgrades.engineActLev = upgrades.armorActLev = upgrades.nitroActLev = u;
    upgrades.activeWheel = upgrades.boughtWheels = u;
    upgrades.activeAbsorber = upgrades.boughtAbsorbers = u;
    upgrades.activeWeapon = upgrades.boughtWeapons = u;
    // The ram parts are bought along with the rest, one for each upgrade level up to all four.
    for (int part = 0; part < 4; ++part) upgrades.ramSkiner[part] = part < u ? 1 : -1;
    ProgressManager::SaveAll();
  }

  /// The seed of chance GRAVELRUSH_LEVELS_SEED asks for, if any.
  static void Seed() {
    const char* text = std::getenv("GRAVELRUSH_LEVELS_SEED");
    if (!text) return;
    uint64_t seed = 0;
    const char* end = text + std::strlen(text);
    const auto [at, error] = std::from_chars(text, end, seed);
    ASSERT_TRUE(error == std::errc() && at == end && at != text) << "GRAVELRUSH_LEVELS_SEED is no number: " << text;
    engine::Random::Current().SetSeed(seed);
  }

  /// One race of the level, as the level map starts it: through the loading screen, the briefing
  /// and the countdown, then `drive` before each frame to the result. Every body of every car (the
  /// player's, the opponents', the ghost's) stays at a finite place in every frame; the ghost keeps
  /// its parts beside it.
  RaceManager* RaceOnce(const std::string& scene, bool hunt, const std::function<void(RaceManager&)>& drive, bool& ended,
                        int& lessons) {
    GameManager& manager = GameManager::instance();
    manager.LoadLevel(scene, true);
    int frames = 0;
    // Raced again, the level first makes way for the loading screen.
    while (engine::SceneManager::activeSceneName() == scene && frames < 60) {
      RunFrames(1);
      ++frames;
    }
    frames = 0;
    while (engine::SceneManager::activeSceneName() != scene && frames < 60 * 8) {
      RunFrames(1);
      ++frames;
    }
    EXPECT_EQ(engine::SceneManager::activeSceneName(), scene) << "the loading screen led on";
    RaceManager* race = RaceManager::instance();
    if (!race) return nullptr;

    // The race interface runs the briefing, then the countdown; the race is on at its "Go".
    bool briefed = false, counted = false;
    frames = 0;
    while (manager.currentState != State::Race && frames < 60 * 10) {
      briefed = briefed || manager.currentState == State::ToDoList;
      counted = counted || manager.currentState == State::StartCounting;
      RunFrames(1);
      ++frames;
    }
    EXPECT_EQ(manager.currentState, State::Race) << "the countdown ran out";
    EXPECT_TRUE(briefed && counted) << "through the briefing and the countdown";
    if (!race->carController) return nullptr;

    std::vector<engine::Ref<engine::Transform>> cars = {&race->carController->transform()};
    if (race->ghostController) cars.push_back(&race->ghostController->transform());
    for (Car2DAIController* ai : world().FindObjectsOfType<Car2DAIController>(true)) cars.push_back(&ai->transform());
    int unfinite = 0, ghostApart = 0;
    race->onShowResult.Add([&] { ended = true; });
    race->onShowTutorial.Add([&](TutorialInterface::TutorialType) { ++lessons; });
    const int limit = 60 * 150;
    frames = 0;
    while (!ended && frames < limit) {
      drive(*race);
      RunFrames(1);
      ++frames;
      for (const auto& car : cars) {
        if (!car) continue;
        const bool ghost = race->ghostController && car.get() == &race->ghostController->transform();
        for (auto* body : car->object().GetComponentsInChildren<engine::Rigidbody2D>(true)) {
          const engine::Vector3 p = body->transform().position();
          if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            if (++unfinite <= 3) ADD_FAILURE() << body->object().name() << " of " << car->object().name() << " at frame " << frames;
          } else if (ghost && car->object().activeInHierarchy() &&
                     engine::Vector2::Distance(p.xy(), car->position().xy()) > 4) {
            if (++ghostApart <= 3) ADD_FAILURE() << "the ghost's " << body->object().name() << " left it at frame " << frames;
          }
        }
      }
      if (std::getenv("GRAVELRUSH_LEVELS_TRACE") && frames % 30 == 0 && race->carController) {
        auto& t = race->carController->transform();
        fprintf(stderr, "%5.1f x %.1f y %.1f a %.0f v %.1f %.1f hp %.0f\n", frames / 60.0, t.position().x, t.position().y,
                engine::Mathf::WrapAngle(t.rotation()), race->carController->rigidbody ? race->carController->rigidbody->velocity().x : 0.f,
                race->carController->rigidbody ? race->carController->rigidbody->velocity().y : 0.f, race->carController->HealthModule.Value);
        if (hunt) {
          fprintf(stderr, "      rockets %.2f kills %d rammed %d |", race->carController->WeaponModule.barrel.Value, race->enemiesKilled, race->enemiesRammed);
          for (Car2DAIController* ai : world().FindObjectsOfType<Car2DAIController>(true))
            fprintf(stderr, " %.0f:%.0f%s", ai->transform().position().x, ai->HealthModule.Value, ai->object().activeInHierarchy() ? "" : "x");
          fprintf(stderr, "\n");
        }
      }
    }
    return race;
  }
};

class RaceAllLevelsTest : public LevelRaceTest, public ::testing::WithParamInterface<Level> {};

TEST_P(RaceAllLevelsTest, IsFinishedWithItsMissionMet) {
  const Level lv = GetParam();
  ASSERT_NO_FATAL_FAILURE(Seed());
  // GRAVELRUSH_STARTER_CAR races the standard starter everywhere: the car a time level is laid for.
  SetProgress(lv, std::getenv("GRAVELRUSH_STARTER_CAR") ? Loadout{0, 0} : LoadoutOf(lv.pack));
  const std::optional<LevelData> found = FindLevelEntry(lv.pack, lv.level);
  ASSERT_TRUE(found) << "no table entry";
  const LevelData entry = *found;
  const std::string scene = LevelSceneName(lv.pack, entry.baseLevel);

  const auto plan = testing_support::LevelDriver::Plan::For(entry);
  RunFrames(1);
  auto raceOnce = [&](testing_support::LevelDriver& driver, bool& ended, int& lessons) {
    RaceManager* race = RaceOnce(scene, plan.hunt, [&](RaceManager& r) { driver.Drive(r); }, ended, lessons);
    driver.ReleaseAll();
    return race;
  };

  testing_support::LevelDriver driver(world(), plan);
  bool ended = false;
  int lessons = 0;
  RaceManager* race = raceOnce(driver, ended, lessons);
  ASSERT_NE(race, nullptr) << "the race set itself up";
  if (std::getenv("GRAVELRUSH_LEVELS_TRACE"))
    fprintf(stderr, "driver: %d leans, %d turbo presses, %d rocket taps, %d missed\n", driver.leans(),
            driver.turboPresses(), driver.rocketTaps(), driver.missedPresses());

  // The mission as the race interface booked it at the finish (a fresh level: nothing stored).
  InterfaceModel* booked = InterfaceModel::instance();
  ASSERT_NE(booked, nullptr) << "the race scene holds its interface";
  const bool met = booked->T_missionWin;
  const bool meetable = Meetable(entry.mission);
  char row[256];
  std::snprintf(row, sizeof row, "%d-%-2d | %s | %d/%d | %.1f | %s %g | %d | %d | %d | %d | %d | %s%s", lv.pack, lv.level,
                race->isFinished ? "yes" : "no", race->position, race->totalCars, race->timeElapsed,
                MissionName(entry.mission), entry.target, race->coins, race->enemiesKilled, race->enemiesRammed, race->flipsCount,
                race->obstaclesCrashed, met ? "met" : "not met", meetable ? "" : kNeverMet);
  Record(lv, row);

  Car2DController* car = race->carController.get();
  ASSERT_TRUE(car);
  const float x = car->transform().position().x;
  EXPECT_TRUE(car->isTilt) << "the car turns by the tilt";
  EXPECT_EQ(driver.missedPresses(), 0) << "every press of the display's buttons took (" << driver.turboPresses()
                                       << " turbo, " << driver.rocketTaps() << " rockets)";
  EXPECT_TRUE(race->isFinished) << row << "; the car stopped at x " << x << " of " << race->finish->position().x;
  if (meetable) {
    EXPECT_TRUE(met) << row;
  }
  if (lv.pack == 1 && lv.level == 1) {
    // The tutorial race: its three lessons shown and answered, the tutorial done.
    EXPECT_EQ(lessons, 3);
    EXPECT_EQ(ProgressManager::tutorial().tutorRace(), 1);
  }

  // One level of each pack is raced again with the ghost of this run beside the player.
  if (!GhostReplayed(lv)) return;
  const int carNumber = ProgressManager::game().activeCar;
  const std::string record = Car2DGhostModuleBase::RecordKey(lv.pack, lv.level, carNumber);
  for (int frame = 0; frame < 60 * 6 && !engine::SettingsStore::Current().HasKey(record); ++frame) RunFrames(1);
  ASSERT_TRUE(engine::SettingsStore::Current().HasKey(record)) << "the run was kept for its ghost";
  ProgressManager::settings().isGhost = true;
  testing_support::LevelDriver again(world(), plan);
  bool endedAgain = false;
  int lessonsAgain = 0;
  RaceManager* replay = raceOnce(again, endedAgain, lessonsAgain);
  ASSERT_NE(replay, nullptr);
  // Ghosts are of the player's own cars 0 to 3: the tournament's lent car leaves none.
  EXPECT_EQ(bool(replay->ghostController), carNumber <= 3) << "the second race has the first one's ghost";
  EXPECT_TRUE(endedAgain) << "the second race ended too";
}

INSTANTIATE_TEST_SUITE_P(Levels, RaceAllLevelsTest, ::testing::ValuesIn(Levels()),
                         [](const ::testing::TestParamInfo<Level>& info) {
                           return "Level_" + std::to_string(info.param.pack) + "_" + std::to_string(info.param.level);
                         });

// The first race of a newcomer who does only what the tutorial's lessons ask, each lesson's key
// pressed once as it shows (the balance with either turn key) and nothing else: the car drives
// itself over level 1-1 and wins, on the headless run's own seed and on others.
class FirstRaceLessonsOnlyTest : public LevelRaceTest, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(FirstRaceLessonsOnlyTest, IsWon) {
  const uint64_t seed = GetParam();
  const std::optional<LevelData> found = FindLevelEntry(1, 1);
  ASSERT_TRUE(found);
  for (const char* balance : {"left", "right"}) {
    SCOPED_TRACE(std::string("seed ") + std::to_string(seed) + ", the balance answered with " + balance);
    SetProgress({1, 1}, LoadoutOf(1));  // again a new player at the first race
    ProgressManager::settings().isTilt = false;  // a new player's buttons, pressed by their keys
    ProgressManager::SaveAll();
    RunFrames(1);
    engine::Random::Current().SetSeed(seed);
    testing_support::LevelDriver newcomer(world(), {}, testing_support::LevelDriver::Hands::Keys);
    newcomer.SetBalanceKey(balance);
    bool ended = false;
    int lessons = 0;
    RaceManager* race = RaceOnce(LevelSceneName(1, found->baseLevel), false,
                                 [&](RaceManager&) { newcomer.AnswerLessonsOnly(); }, ended, lessons);
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(newcomer.lessonsAnswered(), 3) << "each lesson answered once";
    InterfaceModel* booked = InterfaceModel::instance();
    ASSERT_NE(booked, nullptr);
    Car2DController* car = race->carController.get();
    ASSERT_TRUE(car);
    EXPECT_TRUE(race->isFinished && !booked->T_death && (booked->T_first || booked->T_missionWin))
        << "the car stopped at x " << car->transform().position().x << " of " << race->finish->position().x
        << " in place " << race->position << (booked->T_death ? ", wrecked" : "");
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, FirstRaceLessonsOnlyTest,
                         ::testing::Values(engine::Random::kHeadlessSeed, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12),
                         [](const ::testing::TestParamInfo<uint64_t>& info) {
                           return "Seed_" + std::to_string(info.param);
                         });

}  // namespace
