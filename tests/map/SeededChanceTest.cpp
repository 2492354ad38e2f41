// The game's chance comes from the world's seeded source: a run with the same seed draws the
// same wheel prizes and challenges and books the same saves; other seeds draw other prizes.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/settings/ChallengesConfig.h"
#include "engine/core/Random.h"
#include "engine/store/SettingsStore.h"
#include "garage/Fortune.h"
#include "garage/FortuneView.h"
#include "map/ChallengesController.h"
#include "tests/support/GameStatics.h"
#include "tests/support/MapFixture.h"

namespace {

class SeededChanceTest : public map_testing::MapTest {
 protected:
  ~SeededChanceTest() override { ChallengesConfig::Reset(); }

  struct Run {
    std::vector<int> draws;  // the wheel's sectors
    std::string game, settings, stamp;
    bool operator==(const Run&) const = default;
  };

  /// A fresh start with `seed`: the challenges panel opened (the day's, week's and month's sets
  /// drawn), a free spin of the wheel stopped and paid, then five more of its draws.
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
    ProgressManager::SaveAll();
    run.game = store().GetString(kGameKey);
    run.settings = store().GetString(kSettingsKey);
    run.stamp = store().GetString(FortuneView::kFreeSpinKey);
    return run;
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

}  // namespace
