#pragma once
// The race display and the race windows over a headless world: a race controller that only counts
// (its counters set by the test), the real "CanvasHUD" and "CanvasWindow" templates, and the ad
// layer the windows use.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "engine/core/World.h"
#include "engine/store/SettingsStore.h"
#include "engine/ui/UiText.h"
#include "race/RaceManager.h"
#include "race/ranking/LabelPool.h"
#include "screens/hud/InterfaceModel.h"
#include "screens/hud/InterfaceView.h"
#include "tests/support/BareRace.h"
#include "tests/support/AdsFixture.h"

namespace hud_testing {

using GS = GameManager::gameState;
using Mission = SerializableClasses::LevelData::Mission;

inline bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }
template <class W>
bool Shown(const engine::Ref<W>& w) {
  return w && w->object().activeInHierarchy();
}
inline std::string TextOf(const engine::Ref<engine::UiText>& t) { return t ? t->text : "<none>"; }

/// A race over a headless world: a race controller that only counts (its counters set by the test)
/// and the ad layer the race windows use. The race display's tests and the race windows' tests
/// stand on it.
class RaceStageTest : public ads_testing::AdsTest {
 protected:
  RaceStageTest() {
    engine::SettingsStore::Install(nullptr);
    world().DontDestroyOnLoad(MakeAds());
  }
  ~RaceStageTest() override {
    ResetWorld();
  }

  /// The race controller of pack p, level l with its mission, made active once `before` has set
  /// what else the test wants of it.
  RaceManager& StartRace(int p, int l, Mission mission, const std::function<void(RaceManager&)>& before = {}) {
    auto& levels = ProgressManager::levels();
    levels.active_pack = static_cast<uint8_t>(p);
    levels.active_level = static_cast<uint8_t>(l);
    engine::SceneObject& raceObject = world().CreateObject("Race");
    raceObject.SetActive(false);
    race = raceObject.AddComponent<RaceManager>();
    race->setUpRace = false;
    race->levelData.mission = mission;
    if (before) before(*race);
    raceObject.SetActive(true);
    return *race;
  }
  GameManager& Manager() { return GameManager::instance(); }

  engine::Ref<RaceManager> race;
  engine::Ref<InterfaceModel> model;
};

/// The race display: the real "CanvasHUD" and "CanvasWindow" templates over a counting race.
class HudTest : public RaceStageTest {
 protected:
  HudTest() {
    ProgressManager::tutorial().p_tutorRace = 1;
    ProgressManager::tutorial().p_tutorShop = 1;
  }

  /// The race of pack p, level l with its mission and target, and the display started over it
  /// (the briefing step under way).
  InterfaceView& Hud(int p = 2, int l = 4, Mission mission = Mission::Coins, float target = 30,
                     const std::function<void(RaceManager&)>& before = {}) {
    StartRace(p, l, mission, [&](RaceManager& r) {
      r.levelData.target = target;
      r.levelData.reward = 150;
      r.position = 1;
      r.totalCars = 3;
      if (before) before(r);
    });
    engine::SceneObject* canvas = world().Instantiate("CanvasHUD", {-2000, 0, 0}, 0);
    EXPECT_NE(canvas, nullptr);
    if (canvas) canvas->SetActive(true);
    LabelPool::Init(20);
    RunFrames(2);
    model = InterfaceModel::instance();
    EXPECT_TRUE(model);
    return *model->view;
  }
  /// The player's car standing in the race, among the racing cars unless it is wrecked.
  void PlacePlayer(bool alive = true) {
    engine::Transform& player = testing_support::StandingAt(world(), "Player", 10);
    race->car = &player.object();
    if (alive) race->carTransforms.push_back(&player);
  }
};

/// The race display over the check levels of tests/fixtures/race-ui, played from the level-2
/// player's saves.
class RaceUiLevelTest : public HudTest {
 protected:
  RaceUiLevelTest() : content_(testing_support::FixturesDir() / "race-ui") {
    const auto saves = dataDir() / "level-2";
    std::filesystem::copy(testing_support::FixturesDir() / "race-ui" / "saves" / "level-2", saves);
    engine::SettingsStore::Install(engine::SettingsStore::Open(saves / "settings.db"));
    ProgressBase<ProgressManager>::ResetInstance();
  }

 private:
  testing_support::ContentSwap content_;
};

}  // namespace hud_testing
