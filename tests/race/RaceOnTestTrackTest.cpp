// A whole race on the real test level with the real player car: set up from a level entry, held
// until the countdown ends, driven by the automatic throttle and a level-keeping tilt rule past
// the finish, with the place, the counts and the result hand-over seen on the way.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "tests/core/ProgressFixture.h"
#include "tests/race/TrackRace.h"

namespace {

class RaceOnTestTrackTest : public testing_support::ProgressTest {
 protected:
  RaceOnTestTrackTest() { engine::Log::SetEcho(false); }
  ~RaceOnTestTrackTest() override {
    ConfigSettings::Instance().useCache = false;
    engine::Time::SetTimeScale(1);
    engine::Log::SetEcho(true);
  }
};

TEST_F(RaceOnTestTrackTest, TheCarDrivesFromTheStartPastTheFinish) {
  SerializableClasses::LevelData entry;
  entry.mission = SerializableClasses::LevelData::Mission::Coins;
  entry.target = 3;
  RaceManager* race = testing_support::TrackRace::Load(world(), entry);
  ASSERT_NE(race, nullptr);
  // Two coins on the flat run-up, where the car passes at wheel height.
  for (float x : {8.0f, 11.0f}) ASSERT_NE(world().Instantiate("Coin", {x, 1.2f, 0}), nullptr);
  RunFrames(1);
  ASSERT_NE(race->carController.get(), nullptr);
  engine::Transform& car = race->carController->transform();
  float startX = car.position().x;
  RunSeconds(1);
  EXPECT_NEAR(car.position().x, startX, 0.2f) << "held through the briefing";
  EXPECT_FALSE(race->isStarted);

  int placeChanges = 0;
  race->OnPositionProgressUpdate.Add([&] { ++placeChanges; });
  int results = 0;
  race->onShowResult.Add([&] { ++results; });
  testing_support::TrackRace::Go();
  int frames = 0;
  while (!race->isFinished && frames < 60 * 120) {
    testing_support::TrackRace::Steer(*race);
    RunFrames(1);
    ++frames;

  }
  ASSERT_TRUE(race->isFinished) << "stopped at x " << car.position().x << " after " << frames << " frames";
  EXPECT_GT(car.position().x, race->finish->position().x);
  EXPECT_EQ(race->position, 1);
  EXPECT_EQ(race->totalCars, 1);
  EXPECT_NEAR(race->timeElapsed, frames / 60.0f, 0.1f);
  EXPECT_EQ(race->coins, 10) << "the two coins (5 each) laid in the car's path";
  EXPECT_EQ(GameManager::instance().currentState, GameManager::gameState::Finish);
  RunSeconds(3.1f);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
  EXPECT_EQ(placeChanges, 0);
}

}  // namespace
