// A race scene setting itself up from a fixture level entry (tests/fixtures/racesetup): the
// player car held at the start, the opponents of the entry in their places, the level objects by
// difficulty, the labels, the time-scale phases from set-up to the frozen result, the release at
// the countdown's end, the tournament's car waiting for its carrier, and missing content.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "cars/player/Car2DController.h"
#include "core/flow/GameManager.h"
#include "core/fuel/GameEnergyLogic.h"
#include "core/progress/ProgressManager.h"
#include "core/settings/PriceConfig.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/store/SettingsStore.h"
#include "race/RaceManager.h"
#include "race/ShipAnimation.h"
#include "cars/ai/Car2DAIController.h"
#include "race/camera/CarFollow.h"
#include "race/ranking/LabelPool.h"
#include "race/ranking/NumberCarPosition.h"
#include "tests/support/CarFixture.h"
#include "tests/support/TempDir.h"

namespace {

using State = GameManager::gameState;

class RaceSetupTest : public testing_support::CarTest {
 protected:
  RaceSetupTest() { ResetWorld(); }

  /// Loads the fixture race at pack p, level l and runs its first frame.
  RaceManager& Load(int p, int l, bool tutorialDone = true, const char* scene = "RaceSetup") {
    auto& levels = ProgressManager::levels();
    levels.active_pack = static_cast<uint8_t>(p);
    levels.active_level = static_cast<uint8_t>(l);
    if (tutorialDone) ProgressManager::tutorial().p_tutorRace = 1;
    ProgressManager::settings().isGhost = true;
    GameManager::instance().OnStateChange(State::ToDoList);
    world().time().fixedDeltaTime = kFrame;  // one physics step a frame
    EXPECT_TRUE(world().LoadSceneNow(scene));
    RaceManager* race = RaceManager::instance();
    EXPECT_NE(race, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0) << "frozen from its creation";
    RunFrames(1);
    return *race;
  }

  engine::Vector3 StartAt() { return world().FindWithTag("Start")->transform().position(); }

  testing_support::ContentSwap content_{testing_support::FixturesDir() / "racesetup"};
};

TEST_F(RaceSetupTest, SetsTheWholeRaceUpInTheFirstFrame) {
  RaceManager& race = Load(4, 1);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  Car2DController* car = race.carController.get();
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(race.car.get(), &car->object());
  EXPECT_NEAR(car->transform().position().y, StartAt().y + 3, 0.2f);
  EXPECT_TRUE(car->HealthModule.Inited);
  EXPECT_FALSE(car->Enabled()) << "held until the countdown ends";
  EXPECT_FALSE(race.isStarted);

  // "3_2" in pack 4: three Car_Enemy_4_3, 10 + 5 i to the right of the start and 100 above it.
  ASSERT_EQ(race.totalCars, 4);
  EXPECT_EQ(race.position, 4);
  for (int i = 0; i < 3; ++i) {
    engine::Transform* opponent = race.carTransforms[i].get();
    ASSERT_NE(opponent, nullptr);
    EXPECT_EQ(opponent->object().name(), "Car_Enemy_4_3");
    EXPECT_FLOAT_EQ(opponent->position().x, StartAt().x + 10 + 5 * i);
    EXPECT_FLOAT_EQ(opponent->position().y, StartAt().y + 100);
  }
  EXPECT_EQ(race.carTransforms[3].get(), race.finish.get());
  EXPECT_EQ(race.totalTime, 0) << "not a Time mission";

  engine::SceneObject* wall = world().Find("_startCollider");
  ASSERT_NE(wall, nullptr);
  EXPECT_FLOAT_EQ(wall->transform().position().x, StartAt().x - 20);
  EXPECT_EQ(wall->GetComponent<engine::BoxCollider2D>()->size(), (engine::Vector2{5, 50}));

  CarFollow* follow = CarFollow::instance();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->car.get(), &car->transform());
  EXPECT_EQ(follow->zoom.ZoomOnSpeed, 11);

  // One place label per car, twenty bonus labels; the twenty-first request finds none.
  EXPECT_EQ(world().FindObjectsOfType<NumberCarPosition>().size(), 4u);
  std::vector<LabelPool::LabelObject*> taken;
  for (int i = 0; i < 20; ++i) {
    LabelPool::LabelObject* label = LabelPool::GetLabelObject();
    ASSERT_NE(label, nullptr) << i;
    label->transform->object().SetActive(true);
    taken.push_back(label);
  }
  EXPECT_EQ(LabelPool::GetLabelObject(), nullptr);
  EXPECT_TRUE(log().Contains("No free labels!!!"));
  taken[7]->transform->object().SetActive(false);
  EXPECT_EQ(LabelPool::GetLabelObject(), taken[7]);
}

// Difficulty 0 keeps every level object, 1 removes the medium and hard ones, 2 the hard ones; a
// Time mission starts with its allowance.
TEST_F(RaceSetupTest, LevelObjectsByDifficultyAndTheTimeAllowance) {
  struct Case {
    int level;
    bool medium, hard;
    float time;
  };
  for (Case c : {Case{1, true, true, 0}, Case{2, false, false, 81}, Case{3, true, false, 0}}) {
    ResetWorld();
    RaceManager& race = Load(1, c.level);
    EXPECT_EQ(world().Find("Medium") != nullptr, c.medium) << "level " << c.level;
    EXPECT_EQ(world().Find("Hard") != nullptr, c.hard) << "level " << c.level;
    EXPECT_NE(world().Find("Easy"), nullptr);
    EXPECT_EQ(race.totalTime, c.time);
  }
}

TEST_F(RaceSetupTest, MalformedOpponentEntriesAreSkippedAndAnEmptyListRacesAlone) {
  RaceManager& race = Load(1, 3);  // "3,x_y,3_7"
  EXPECT_EQ(race.totalCars, 2);
  EXPECT_TRUE(log().Contains("\"3\" skipped"));
  EXPECT_TRUE(log().Contains("\"x_y\" skipped"));
  ResetWorld();
  RaceManager& alone = Load(1, 2);
  EXPECT_EQ(alone.totalCars, 1);
  EXPECT_EQ(alone.carTransforms.size(), 2u);
}

// The countdown's end (the Race state) releases the car within one physics step, once; a race
// then runs to its frozen result: 0 while setting up, 1 from the briefing on, 0 in a tutorial
// step, 1 again, and 0 from 3 s after the end.
TEST_F(RaceSetupTest, TheTimeScalePhasesFromSetUpToTheFrozenResult) {
  RaceManager& race = Load(4, 1);
  std::vector<float> phases{0, engine::Time::timeScale()};
  GameManager::instance().OnStateChange(State::StartCounting);
  RunFrames(30);
  EXPECT_FALSE(race.isStarted);
  GameManager::instance().OnStateChange(State::Race);
  RunFrames(1);
  EXPECT_TRUE(race.isStarted);
  EXPECT_TRUE(race.carController->Enabled());
  // The start clears the boss flag; set again, it stays set: the start ran once.
  ProgressManager::game().loseBoss = true;
  RunFrames(5);
  EXPECT_TRUE(ProgressManager::game().loseBoss);
  race.onShowTutorial.Add([](TutorialInterface::TutorialType) {});
  race.ShowTutorial(TutorialInterface::TutorialType::balance);
  phases.push_back(engine::Time::timeScale());
  engine::Time::SetTimeScale(1);  // the player dismisses the step
  phases.push_back(engine::Time::timeScale());
  race.car->transform().SetPosition({race.finish->position().x + 1, 1, 0});
  RunFrames(1);
  EXPECT_TRUE(race.isFinished);
  RunSeconds(2.9f);
  phases.push_back(engine::Time::timeScale());
  RunSeconds(0.2f);
  phases.push_back(engine::Time::timeScale());
  EXPECT_EQ(phases, (std::vector<float>{0, 1, 0, 1, 1, 0}));
}

TEST_F(RaceSetupTest, TheTutorialRaceStartsWithEmptyTanks) {
  RaceManager& race = Load(1, 1, /*tutorialDone=*/false);
  EXPECT_EQ(race.carController->TurboModule.barrel.Value, 0);
  EXPECT_EQ(race.carController->WeaponModule.barrel.Value, 0);
  ResetWorld();
  RaceManager& later = Load(1, 1, /*tutorialDone=*/true);
  EXPECT_GT(later.carController->TurboModule.barrel.Value + later.carController->WeaponModule.barrel.Value, 0);
}

// The lowest car number with a stored run of this level gives the ghost, hidden at the start.
TEST_F(RaceSetupTest, TheGhostOfTheLowestCarWithAStoredRun) {
  engine::SettingsStore::Current().SetString("1_3_2", "0 0 0|");
  engine::SettingsStore::Current().SetString("1_3_1", "0 0 0|");
  RaceManager& race = Load(1, 3);
  ASSERT_NE(race.ghostController.get(), nullptr);
  engine::SceneObject& ghost = race.ghostController->object();
  EXPECT_EQ(ghost.name(), "Ghost");
  EXPECT_NE(ghost.transform().Find("Mark1"), nullptr);
  EXPECT_FALSE(ghost.activeSelf());
  EXPECT_EQ(race.ghost.get(), &ghost.transform());
  ResetWorld();
  engine::SettingsStore::Current().DeleteKey("1_3_2");
  engine::SettingsStore::Current().DeleteKey("1_3_1");
  EXPECT_EQ(Load(1, 3).ghostController.get(), nullptr);
}

// In the tournament the carrier sets the car up when it drops it; either way the car's own death
// runs before the race hears of it.
TEST_F(RaceSetupTest, TheCarsDeathRunsBeforeTheRacesInEveryPack) {
  for (int pack : {4, 5}) {
    ResetWorld();
    RaceManager& race = Load(pack, 1);
    Car2DController& car = *race.carController;
    if (pack == 5) {
      EXPECT_FALSE(car.HealthModule.Inited) << "waits for the carrier";
      race.InitPlayerCar();
    }
    bool carDiedFirst = false;
    race.TakeRevive = true;
    race.interfaceRequests.CalculateResult = [&] { carDiedFirst = !car.enabled(); };
    car.HealthModule.ExplosionActivator();
    EXPECT_TRUE(carDiedFirst) << "pack " << pack;
  }
}

// Pack 5: the car hides through the briefing, is dropped and set up when the carrier's flight
// ends, and the race starts only then, even with the countdown already over; the finish carrier
// takes the car once and blows the opponents away without counting kills.
TEST_F(RaceSetupTest, TheTournamentsCarriersDropTheCarAndCarryItOff) {
  auto& levels = ProgressManager::levels();
  levels.active_pack = 5;
  levels.active_level = 1;
  ProgressManager::tutorial().p_tutorRace = 1;
  world().time().fixedDeltaTime = kFrame;
  ASSERT_TRUE(world().LoadSceneNow("RaceSetup"));
  world().CreateObject("StartCarrier").AddComponent<ShipAnimation>();
  engine::SceneObject& finishCarrier = world().CreateObject("FinishCarrier");
  finishCarrier.transform().SetPosition({40, 0, 0});
  auto* trigger = finishCarrier.AddComponent<engine::BoxCollider2D>();
  trigger->SetIsTrigger(true);
  trigger->SetSize({10, 10});
  auto* pickUp = finishCarrier.AddComponent<ShipAnimation>();
  pickUp->isStart = false;
  pickUp->spawnloc = &world().CreateObject("Hook", &finishCarrier.transform()).transform();
  engine::SceneObject& opponent = world().CreateObject("Opponent");
  opponent.AddComponent<Car2DAIController>();
  engine::SceneObject& pilot = world().CreateObject("Player", &opponent.transform());
  pilot.SetActive(false);
  RunFrames(2);
  RaceManager& race = *RaceManager::instance();
  Car2DController& car = *race.carController;
  EXPECT_FALSE(car.object().activeSelf());
  EXPECT_FALSE(car.HealthModule.Inited);

  GameManager::instance().OnStateChange(State::StartCounting);
  RunFrames(2);
  GameManager::instance().OnStateChange(State::Race);
  RunSeconds(0.3f);
  EXPECT_FALSE(race.isStarted) << "no car dropped yet";
  RunSeconds(0.3f);
  EXPECT_TRUE(car.object().activeSelf());
  EXPECT_TRUE(car.HealthModule.Inited);
  EXPECT_TRUE(race.isStarted);
  EXPECT_TRUE(car.Enabled());

  car.transform().SetPosition({40, 0.5f, 0});
  RunFrames(3);
  EXPECT_TRUE(pickUp->isFinished);
  EXPECT_EQ(car.transform().parent(), pickUp->spawnloc.get());
  EXPECT_FALSE(opponent.activeSelf());
  EXPECT_TRUE(pilot.activeSelf() && !pilot.transform().parent()) << "blown apart, its pilot thrown off";
  EXPECT_EQ(race.enemiesKilled, 0);
  RunSeconds(0.2f);
  EXPECT_FALSE(car.object().activeSelf());
}

// Each kind of pick-up on the raced car: health and nitro by percent, rockets by 4 % per unit
// (the briefing's booster, with no pick-up, even before the car's modules are on), and a flip's
// nitro pick-up made at the car: 40 % for a back flip, 75 % for a front flip.
TEST_F(RaceSetupTest, PickUpsAndFlipsFillTheRacedCar) {
  RaceManager& race = Load(1, 2);
  Car2DController& car = *race.carController;
  auto& weapon = car.WeaponModule.barrel;
  weapon.Value = 0;
  race.AddBoost(Boosts::enBoost::Rocket, 3, nullptr);
  EXPECT_NEAR(weapon.Value, std::min(weapon.MaxValue, weapon.MaxValue * 0.12f), 1e-3) << "the booster before the start";
  GameManager::instance().OnStateChange(State::Race);
  RunFrames(1);
  ASSERT_TRUE(race.isStarted);

  engine::SceneObject& pickUp = world().CreateObject("PickUp");
  weapon.Value = 0;
  race.AddBoost(Boosts::enBoost::Rocket, 1, &pickUp.transform());
  EXPECT_NEAR(weapon.Value, weapon.MaxValue * 0.04f, 1e-3);
  EXPECT_FALSE(pickUp.activeSelf()) << "a taken pick-up goes";

  car.HealthModule.ChangeHealth(-car.HealthModule.MaxValue / 2);
  float hurt = car.HealthModule.Value;
  race.AddBoost(Boosts::enBoost::Health, 20, nullptr);
  EXPECT_NEAR(car.HealthModule.Value, hurt + car.HealthModule.MaxValue * 0.2f, 0.01f);

  auto& turbo = car.TurboModule.barrel;
  turbo.Value = 0;
  race.AddBoost(Boosts::enBoost::Nitro, 30, nullptr);
  EXPECT_NEAR(turbo.Value, turbo.MaxValue * 0.3f, 1e-3);

  for (auto [dir, percent] : {std::pair{-1, 0.40f}, std::pair{1, 0.75f}}) {
    turbo.Value = 0;
    race.OnFlipAdd(dir);
    RunFrames(3);
    EXPECT_NEAR(turbo.Value, turbo.MaxValue * percent, turbo.MaxValue * 0.02f) << "flip " << dir;
  }
}

// A revive one frame after the video: 10 to the right of and 10 above where the car died,
// upright, at full health, with half a turbo tank more; the next death ends the race.
TEST_F(RaceSetupTest, TheReviveBringsTheCarBackOnceAtFullHealth) {
  RaceManager& race = Load(1, 2);
  GameManager::instance().OnStateChange(State::Race);
  RunFrames(1);
  Car2DController& car = *race.carController;
  int offers = 0;
  race.interfaceRequests.StartReviveWindow = [&] { ++offers; };
  car.transform().SetRotation(70);
  car.TurboModule.barrel.Value = 0;
  car.HealthModule.ChangeHealth(-car.HealthModule.MaxValue * 2);
  ASSERT_EQ(offers, 1);
  EXPECT_FALSE(car.object().activeSelf());
  engine::Vector3 died = car.transform().position();
  race.TakeRevive = true;
  race.StartRoutine(race.show());
  RunFrames(1);
  EXPECT_TRUE(car.object().activeSelf());
  EXPECT_NEAR(car.transform().position().x, died.x + 10, 0.3f);
  EXPECT_NEAR(car.transform().position().y, died.y + 10, 0.3f);
  EXPECT_NEAR(engine::Mathf::WrapAngle(car.transform().rotation()), 0, 1);
  EXPECT_FLOAT_EQ(car.HealthModule.Value, car.maxHp);
  EXPECT_FLOAT_EQ(car.HealthModule.MaxValue, car.maxHp);
  EXPECT_NEAR(car.TurboModule.barrel.Value, car.TurboModule.barrel.MaxValue * 0.5f, 1e-3);
  EXPECT_TRUE(race.isStarted);

  car.HealthModule.ChangeHealth(-car.HealthModule.MaxValue * 2);
  EXPECT_EQ(offers, 1) << "no second offer";
  EXPECT_EQ(race.checkPosition(&car.transform(), false), -1);
}

// A car template that is there but does not read as a car (not JSON, or no controller) is named in
// the log: an opponent or a ghost is left out, and without the player's car the race goes back to
// the map as it does for a missing template.
TEST_F(RaceSetupTest, TemplatesThatDoNotReadAsCarsAreNamedAndLeftOut) {
  TempDir dir;
  std::filesystem::copy(testing_support::FixturesDir() / "racesetup", dir.path(), std::filesystem::copy_options::recursive);
  auto write = [&](const char* name, const char* text) { std::ofstream(dir.path() / "templates" / name) << text; };
  write("Car_Enemy_2_3.json", "{ \"name\": ");  // not JSON
  write("Car_Enemy_3_3.json", R"({"name": "Car_Enemy_3_3", "components": [{"type": "Rigidbody2D"}]})");  // no controller
  write("Car_Player_3.json", "{ \"name\": ");
  testing_support::ContentSwap broken{dir.path()};

  for (int pack : {2, 3}) {  // each entry "3_1": one Car_Enemy_<pack>_3
    SCOPED_TRACE(pack);
    ResetWorld();
    RaceManager& race = Load(pack, 1);
    ASSERT_NE(race.carController.get(), nullptr);
    EXPECT_EQ(race.totalCars, 1) << "the player alone";
    const std::string name = "Car_Enemy_" + std::to_string(pack) + "_3";
    EXPECT_TRUE(log().Contains("opponent template \"" + name + "\" does not read as a car; skipped"));
    EXPECT_EQ(world().Find(name), nullptr);
  }

  ResetWorld();
  engine::SettingsStore::Current().SetString("1_2_3", "0 0 0|");
  RaceManager& race = Load(1, 2);
  EXPECT_NE(race.carController.get(), nullptr);
  EXPECT_EQ(race.ghostController.get(), nullptr);
  EXPECT_TRUE(log().Contains("ghost template \"Car_Player_3\" does not read as a car; skipped"));
  EXPECT_EQ(world().Find("Ghost"), nullptr);

  ResetWorld();
  ProgressManager::game().activeCar = 3;
  Load(1, 2);
  EXPECT_TRUE(log().Contains("player car template \"Car_Player_3\" does not read as a car"));
  RunFrames(2);
  EXPECT_EQ(world().activeSceneName(), "Locations");
}

// A race that cannot start gives back the fuel its start charged; one that starts keeps it spent.
TEST_F(RaceSetupTest, ARaceThatCannotStartGivesBackItsFuel) {
  struct Case {
    const char* name;
    const char* scene;
    int pack, level, car;
    bool starts;
  } cases[] = {
      {"Starts", "RaceSetup", 1, 2, 0, true},
      {"NoFinishMarker", "RaceNoFinish", 1, 2, 0, false},
      {"NoCarTemplate", "RaceSetup", 1, 2, 3, false},
      {"NoLevelEntry", "RaceSetup", 6, 12, 0, false},
  };
  // The fixture content has no price settings: a race costs 5 of 50, a unit refills in 3 minutes.
  PriceConfig::Energy& energy = PriceConfig::instance().energy;
  energy.maxValue = 50;
  energy.eachStart = 5;
  energy.restoreTime = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetWorld();
    ProgressManager::game().activeCar = c.car;
    GameEnergyLogic& fuel = GameEnergyLogic::instance();
    ASSERT_EQ(fuel.GetEachStart(), 5);
    fuel.lastAddedDate();
    const int before = fuel.Energy();
    ASSERT_TRUE(fuel.GetFuelForRace());
    ASSERT_EQ(fuel.Energy(), before - fuel.GetEachStart());
    Load(c.pack, c.level, true, c.scene);
    EXPECT_EQ(fuel.Energy(), c.starts ? before - fuel.GetEachStart() : before);
    EXPECT_EQ(ProgressManager::game().energy, fuel.Energy()) << "saved";
    // A later failure gives back nothing that was spent before.
    GameEnergyLogic::GiveBackRaceFuel();
    EXPECT_EQ(fuel.Energy(), c.starts ? before - fuel.GetEachStart() : before);
  }
  PriceConfig::Reset();
}

TEST_F(RaceSetupTest, AMissingMarkerGoesBackToTheMap) {
  Load(1, 2, true, "RaceNoFinish");
  EXPECT_TRUE(log().Contains("\"Finish\" marker is missing"));
  EXPECT_EQ(engine::Time::timeScale(), 1);
  RunFrames(2);
  EXPECT_EQ(world().activeSceneName(), "Locations");
}

}  // namespace
