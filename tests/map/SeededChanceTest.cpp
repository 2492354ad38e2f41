// The game's chance comes from the world's seeded source: a run with the same seed draws the
// same wheel prizes and challenges, races the same race and books the same saves; other seeds
// draw other prizes. The car modules' numbers start afresh with each race from the seed, so a race
// draws alike however many scenes and races came before it.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cars/modules/Car2DModuleBase.h"
#include "core/settings/ChallengesConfig.h"
#include "core/settings/ConfigSettings.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "garage/fortune/Fortune.h"
#include "garage/fortune/FortuneView.h"
#include "map/challenges/ChallengesController.h"
#include "race/ranking/LabelPool.h"
#include "screens/hud/InterfaceModel.h"
#include "tests/support/GameStatics.h"
#include "tests/support/MapFixture.h"
#include "tests/race/TrackRace.h"

namespace {

class SeededChanceTest : public map_testing::MapTest {
 protected:
  SeededChanceTest() { engine::Log::SetEcho(false); }
  ~SeededChanceTest() override {
    ChallengesConfig::Reset();
    ConfigSettings::Instance().useCache = false;
    engine::Time::SetTimeScale(1);
    engine::Log::SetEcho(true);
  }

  struct Run {
    std::vector<int> draws;  // the wheel's sectors
    std::string game, settings, stamp, levels;
    float finishTime = 0;  // the race's
    int place = 0, kills = 0;
    bool operator==(const Run&) const = default;
  };

  /// A fresh start with `seed`: the challenges panel opened (the day's, week's and month's sets
  /// drawn), a free spin of the wheel stopped and paid, five more of its draws, then a race
  /// against three opponents on the test level, its result booked by the race display.
  Run Play(uint64_t seed) {
    ResetWorld();
    testing_support::ResetGameStatics();
    ChallengesConfig::Reset();
    engine::SettingsStore::Install(nullptr);
    engine::Random::Of(world()).SetSeed(seed);
    engine::SceneObject* panel = world().Instantiate("CanvasChallenges");
    EXPECT_NE(panel, nullptr);
    if (panel) panel->SetActive(true);
    RunFrames(1);
    Fortune::Show(nullptr);
    Fortune* wheel = Fortune::instance();
    EXPECT_NE(wheel, nullptr);
    if (!wheel) return {};
    RunFrames(1);
    FortuneView& view = *wheel->fortuneView;
    view.SpinFree();
    RunFrames(40);
    view.StopFakeSpin();
    for (int i = 0; i < 3600 && (wheel->isSpinning() || wheel->isDraging()); ++i) RunFrames(1);
    Run run;
    for (int i = 0; i < 5; ++i) run.draws.push_back(wheel->getRandomSector());
    Race(run);
    ProgressManager::SaveAll();
    run.levels = store().GetString(kLevelsKey);
    run.game = store().GetString(kGameKey);
    run.settings = store().GetString(kSettingsKey);
    run.stamp = store().GetString(FortuneView::kFreeSpinKey);
    return run;
  }

  void Race(Run& run) {
    SerializableClasses::LevelData entry;
    entry.mission = SerializableClasses::LevelData::Mission::Coins;
    entry.target = 3;
    entry.reward = 150;
    entry.enemies = "1_1,2_2,3_3";
    entry.enemies_delta = 8;
    RaceManager* race = testing_support::TrackRace::Load(world(), entry);
    ASSERT_NE(race, nullptr);
    engine::SceneObject* canvas = world().Instantiate("CanvasHUD", {-2000, 0, 0}, 0);
    ASSERT_NE(canvas, nullptr);
    canvas->SetActive(true);
    LabelPool::Init(20);
    RunFrames(2);
    ASSERT_TRUE(InterfaceModel::instance());
    const size_t booked = log().Count("Race: result booked");
    testing_support::TrackRace::Go();
    // Until the race ends, over the finish or by a death whose revive offer runs out (the seeds
    // differ in which).
    auto ended = [&] { return log().Count("Race: result booked") > booked; };
    for (int frames = 0; !ended() && frames < 60 * 120; ++frames) {
      testing_support::TrackRace::Steer(*race);
      RunFrames(1);
    }
    RunSeconds(3.1f);
    run.finishTime = race->timeElapsed;
    run.place = race->position;
    run.kills = race->enemiesKilled;
    EXPECT_EQ(log().Count("Race: result booked"), booked + 1) << "the race display booked the result, finished or lost";
  }

  /// A fresh world with `seed` that loads each scene in turn and has a car module draw five
  /// numbers in each; the draws of the last.
  std::vector<float> CarDraws(uint64_t seed, const std::vector<std::string>& scenes) {
    ResetWorld();
    engine::Random::Of(world()).SetSeed(seed);
    std::vector<float> draws;
    for (const std::string& scene : scenes) {
      EXPECT_TRUE(world().LoadSceneNow(scene)) << scene;
      RunFrames(30);  // the scene's own cars draw too
      Car2DModuleBase module;
      draws.clear();
      for (int i = 0; i < 5; ++i) draws.push_back(module.Randomize(0, 1));
    }
    return draws;
  }
};

TEST_F(SeededChanceTest, OneSeedRepeatsItsDrawsAndSavesAndOtherSeedsDrawOtherPrizes) {
  const Run first = Play(engine::Random::kHeadlessSeed);
  EXPECT_FALSE(first.game.empty());
  EXPECT_FALSE(first.stamp.empty()) << "the free spin was paid";
  EXPECT_EQ(Play(engine::Random::kHeadlessSeed), first) << "wholly equal under the fake clock";

  std::set<std::vector<int>> prizes{first.draws};
  std::set<std::string> challenges{first.settings};
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    const Run run = Play(seed);
    prizes.insert(run.draws);
    challenges.insert(run.settings);
  }
  EXPECT_GE(prizes.size(), 3u) << "the wheel's prizes differ between seeds";
  EXPECT_GE(challenges.size(), 2u) << "so do the challenges drawn";
}

TEST_F(SeededChanceTest, TheCarModulesDrawFromTheSeedAndARaceDrawsAlikeWhateverCameBefore) {
  const uint64_t seed = engine::Random::kHeadlessSeed;
  const std::vector<float> race = CarDraws(seed, {"TestTrack"});
  EXPECT_EQ(CarDraws(seed, {"TestTrack"}), race) << "the same seed";
  EXPECT_EQ(CarDraws(seed, {"TestCar", "TestTrack"}), race) << "after another scene whose car drew";
  EXPECT_EQ(CarDraws(seed, {"TestTrack", "TestTrack"}), race) << "the same race raced again";
  EXPECT_NE(CarDraws(seed, {"TestCar"}), race) << "another scene draws its own";
  EXPECT_NE(CarDraws(seed + 1, {"TestTrack"}), race) << "another seed";
}

}  // namespace
