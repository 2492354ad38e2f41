// The 48 race scenes of the packs (tools/gen_levels.py), each loaded and checked against what its
// levels ask of it in the "LevelData" table: the race controller, camera, pool, markers and ground
// every race needs, coins above a coin level's target, breakables enough for an obstacle level at
// its difficulty, ground under every opponent's drop point, water in the tournament's valleys, the
// carriers of the tournament, the tutorial's triggers in "1_1", and the location's own objects.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/tables/Config.h"
#include "core/tables/GameData.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/Time.h"
#include "race/RaceManager.h"
#include "race/ShipAnimation.h"
#include "race/camera/CarFollow.h"
#include "race/objects/Boosts.h"
#include "race/objects/ObjectActor.h"
#include "race/objects/props/hazards/TutorialTrigger.h"
#include "race/objects/props/movers/Appear.h"
#include "race/objects/props/movers/Appear1.h"
#include "race/objects/props/movers/BirdScript.h"
#include "race/objects/props/movers/MagicCircle.h"
#include "race/objects/props/movers/PositionRecovery.h"
#include "race/objects/props/movers/RockingTransform.h"
#include "race/objects/props/movers/SpikeController.h"
#include "race/objects/props/movers/SpikeTrigger.h"
#include "race/objects/props/movers/TransformChanging.h"
#include "race/objects/props/rotators/CircleRotator.h"
#include "race/objects/props/rotators/CircleRotatorPlayer.h"
#include "race/objects/props/rotators/Rotate.h"
#include "race/objects/props/rotators/Rotator.h"
#include "race/objects/props/rotators/StepRotator.h"
#include "race/pools/Pool.h"
#include "race/terrain/Tervale2DManager.h"
#include "race/terrain/Tervale2DNode.h"
#include "race/terrain/Water.h"
#include "tests/support/ProgressFixture.h"

namespace {

using Mission = SerializableClasses::LevelData::Mission;

// Shared by both tests: quiet logs while many scenes load, and a way to ask for the height of the
// ground.
class LevelScenesTest : public testing_support::ProgressTest {
 protected:
  LevelScenesTest() { engine::Log::SetEcho(false); }
  // The time scale and the log echo are global and would carry over into the tests that follow, so
  // both are put back here.
  ~LevelScenesTest() override {
    engine::Time::SetTimeScale(1);
    engine::Log::SetEcho(true);
  }

  /// The top of the ground at x, from the segments' upper edges; nullopt where there is none.
  static std::optional<float> GroundAt(Tervale2DManager& terrain, float x) {
    // Walks every upper edge piece by piece and interpolates between the two points around x: on a
    // piece from (0, 2) to (10, 4), x = 5 gives t = 0.5 and a height of 3. Where pieces overlap
    // the highest wins.
    std::optional<float> best;
    for (auto& node : terrain.tervale2DNodes) {
      const auto& edge = node->physicsVertices;
      for (size_t i = 0; i + 1 < edge.size(); ++i) {
        // Both ends count, so an x right on a joint is not lost. The last condition skips upright
        // or backward pieces, whose zero width would divide by zero.
        if (edge[i].x <= x && x <= edge[i + 1].x && edge[i + 1].x > edge[i].x) {
          float t = (x - edge[i].x) / (edge[i + 1].x - edge[i].x);
          float y = edge[i].y + (edge[i + 1].y - edge[i].y) * t;
          if (!best || y > *best) best = y;
        }
      }
    }
    return best;
  }
};

/// Whether an object with this tag stays in a race of this difficulty.
bool Kept(const std::string& tag, int difficulty) {
  // Difficulty 1 drops both the medium and the hard objects, 2 only the hard ones, any other value
  // none. Objects with other tags stay at every difficulty.
  if (difficulty == 1) return tag != "Objects_Medium" && tag != "Objects_Hard";
  if (difficulty == 2) return tag != "Objects_Hard";
  return true;
}

TEST_F(LevelScenesTest, EveryRaceSceneHoldsWhatItsLevelsAsk) {
  auto table = Config::Load<SerializableClasses::GameData>("LevelData");
  // An assertion that stops the test, because the loops below index the six packs directly.
  ASSERT_EQ(table.packs.size(), 6u);
  // Turns the table round, from scene name to the levels raced there. The 72 levels share 48
  // scenes, so one load can be checked against several levels.
  std::map<std::string, std::vector<std::pair<int, SerializableClasses::LevelData>>> served;
  for (int p = 1; p <= 6; ++p)
    for (int l = 1; l <= 12; ++l) {
      const auto& entry = table.packs[p - 1].levels[l - 1];
      served[std::to_string(p) + "_" + std::to_string(entry.baseLevel)].push_back({l, entry});
    }
  ASSERT_EQ(served.size(), 48u) << "eight scenes a pack";

  const int ground = engine::Layers::NameToLayer("Ground");
  // Name prefixes by pack. The check at the end looks them up only for packs 3 to 6.
  static const std::map<int, std::string> hazards = {{1, "Spike"}, {2, "Burner"}, {3, "Spike"},
                                                     {4, "Spike"}, {5, "Spike"}, {6, "Spike"}};
  for (const auto& [scene, levels] : served) {
    SCOPED_TRACE(scene);
    // The name is one digit for the pack, an underscore and the base level: "5_4" gives 5 and 4. A
    // pack number of two digits would break both this and the substr below.
    const int pack = scene[0] - '0';
    const int base = std::stoi(scene.substr(2));
    // Without the reset the counts below would include objects of the scene before.
    ResetWorld();
    ASSERT_TRUE(world().LoadSceneNow(scene));

    EXPECT_EQ(world().FindObjectsOfType<RaceManager>().size(), 1u);
    engine::SceneObject* camera = world().FindWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    EXPECT_NE(camera->GetComponent<CarFollow>(), nullptr);
    auto pools = world().FindObjectsOfType<Pool>(true);
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_GE(pools[0]->GetClassObjects().size(), 50u) << "the pool's stored copies";
    for (const auto& entry : pools[0]->GetClassObjects()) {
      ASSERT_FALSE(entry.Value.empty()) << entry.Key;
      // The pool is asked by key, and the first copy has to carry that key as its name.
      EXPECT_EQ(entry.Value.front()->name(), entry.Key);
    }

    Tervale2DManager& terrain = Tervale2DManager::Instance();
    // Gathers the ground and decoration lists that the checks and GroundAt read; it has to come
    // before them.
    terrain.getAllHill2DNodes();
    ASSERT_GE(terrain.tervale2DNodes.size(), 5u);
    EXPECT_FALSE(terrain.tervale2DDeko.empty());
    std::set<GroundStyle> styles;
    for (auto& node : terrain.tervale2DNodes) {
      styles.insert(node->groundStyle);
      EXPECT_EQ(node->object().layer(), ground);
    }
    EXPECT_GE(styles.size(), 2u) << "flat-bottomed runs beside the bands";

    engine::SceneObject* start = world().FindWithTag("Start");
    engine::SceneObject* finish = world().FindWithTag("Finish");
    ASSERT_TRUE(start && finish);
    const float sx = start->transform().position().x, fx = finish->transform().position().x;
    EXPECT_GT(sx - terrain.getMinX(), 25) << "ground under the wall behind the start";
    EXPECT_GT(terrain.getMaxX() - fx, 20) << "ground past the finish";
    // Scenes with base level 6 and up may be shorter: over 300 units from start to finish is
    // enough there, the others need over 450.
    EXPECT_GT(fx - sx, base >= 6 ? 300 : 450);

    int coins = 0;
    // Adds up what the coins are worth, not how many there are, with each value cut to a whole
    // number.
    for (Boosts* boost : world().FindObjectsOfType<Boosts>(true))
      if (boost->BoostType == Boosts::enBoost::Coin) coins += static_cast<int>(boost->Cost);
    std::vector<std::pair<ObjectActor*, std::string>> breakables;
    for (ObjectActor* actor : world().FindObjectsOfType<ObjectActor>(true))
      if (actor->isCrushCheck) breakables.push_back({actor, actor->object().tag()});
    std::set<std::string> tags;
    for (const auto& [actor, tag] : breakables) tags.insert(tag);
    EXPECT_TRUE(tags.count("Objects_Medium") && tags.count("Objects_Hard")) << "breakables for every difficulty";

    for (const auto& [level, entry] : levels) {
      SCOPED_TRACE("level " + std::to_string(level));
      if (entry.mission == Mission::Coins) {
        // Half as much again as the target, so a player may miss some: a target of 30 needs more
        // than 45.
        EXPECT_GT(coins, entry.target * 1.5f);
      }
      if (entry.mission == Mission::Obstacles) {
        int kept = 0;
        // Counts only what is left at the level's own difficulty, so a scene full of hard
        // breakables does not pass for an easy level.
        for (const auto& [actor, tag] : breakables) kept += Kept(tag, entry.difficulty);
        EXPECT_GT(kept, entry.target * 1.5f);
      }
      // Every opponent drops onto ground, ahead of the start.
      int count = 0;
      // The opponents are a list parted by commas, so two commas mean three opponents. The empty
      // list is handled apart, as adding one to its zero commas would invent an opponent.
      for (char c : entry.enemies) count += c == ',';
      count = entry.enemies.empty() ? 0 : count + 1;
      if (entry.mission == Mission::Kills || entry.mission == Mission::KillBoss || entry.mission == Mission::Ram) {
        // These missions count opponents, so a target above the number in the list could never be
        // reached.
        EXPECT_GE(count, entry.target);
      }
      for (int i = 0; i < count; ++i) {
        // The first opponent drops 25 units past the start in pack 5 and 10 elsewhere, the rest at
        // steps of enemies_delta: with a step of 8 the third in pack 2 lands at 10 + 16 = 26.
        float x = sx + (pack == 5 ? 25.0f : 10.0f) + entry.enemies_delta * static_cast<float>(i);
        auto y = GroundAt(terrain, x);
        // Stops the test where there is no ground, before the empty value is read below.
        ASSERT_TRUE(y.has_value()) << "opponent " << i;
        EXPECT_NEAR(*y, start->transform().position().y, 0.5f) << "flat ground under opponent " << i;
      }
    }

    auto waters = world().FindObjectsOfType<Water>(true);
    if (pack == 5) {
      EXPECT_FALSE(waters.empty()) << "the coast's valleys hold water";
      for (Water* water : waters) EXPECT_EQ(water->object().layer(), engine::Layers::NameToLayer("Water"));
    } else {
      EXPECT_TRUE(waters.empty());
    }

    auto ships = world().FindObjectsOfType<ShipAnimation>(true);
    if (pack == 5) {
      // One carrier at the start and one at the finish; only the finish carrier needs a hook and a
      // place beyond the finish marker.
      ASSERT_EQ(ships.size(), 2u);
      int starts = 0;
      for (ShipAnimation* ship : ships) {
        starts += ship->isStart;
        if (!ship->isStart) {
          EXPECT_TRUE(ship->spawnloc) << "the finish carrier's hook";
        }
        if (!ship->isStart) {
          EXPECT_GT(ship->transform().position().x, fx) << "picks the car up past the finish";
        }
      }
      EXPECT_EQ(starts, 1);
    } else {
      EXPECT_TRUE(ships.empty());
    }

    // A set, so several triggers for the same step count once.
    std::set<TutorialInterface::TutorialType> steps;
    for (TutorialTrigger* trigger : world().FindObjectsOfType<TutorialTrigger>(true)) steps.insert(trigger->typeTutorialTriger);
    if (scene == "1_1") {
      EXPECT_EQ(steps, (std::set<TutorialInterface::TutorialType>{TutorialInterface::TutorialType::balance, TutorialInterface::TutorialType::nitro, TutorialInterface::TutorialType::rocket}));
    } else {
      EXPECT_TRUE(steps.empty());
    }

    std::map<std::string, int> props;
    // Groups objects by the part of the name before the first underscore, so "PickUp_1" and
    // "PickUp_2" both count as "PickUp". A name without one is taken whole.
    world().ForEachObject([&](engine::SceneObject& o) { props[o.name().substr(0, o.name().find('_'))]++; }, true);
    EXPECT_GT(props["PickUp"], 10);
    // Hazards are asked for only in packs 3 to 6 and only below base level 6.
    if (base < 6 && (pack != 1 && pack != 2)) {
      EXPECT_GT(props[hazards.at(pack)], 0) << "the location's hazards";
    }
  }
}

}  // namespace

namespace {

// Every pool of every race scene ends at its banks once the race has set itself up: where the same
// pool ends in the scene run without a race controller, whose terrain stays whole.
TEST_F(LevelScenesTest, EveryPoolEndsAtItsBanksAfterTheSetUp) {
  auto table = Config::Load<SerializableClasses::GameData>("LevelData");
  ASSERT_EQ(table.packs.size(), 6u);
  int pools = 0;
  for (int p = 1; p <= 6; ++p) {
    // Levels that share a base level race in the same scene, so each scene is compared once, with
    // the first level that uses it.
    std::set<int> seen;
    for (int l = 1; l <= 12; ++l) {
      const int base = table.packs[p - 1].levels[l - 1].baseLevel;
      if (!seen.insert(base).second) continue;
      const std::string scene = std::to_string(p) + "_" + std::to_string(base);
      SCOPED_TRACE(scene);
      // Loads the scene with or without its race controller and returns the first and last x of
      // each pool under its name. Two pools of one name would overwrite each other, so names have
      // to differ within a scene.
      auto ends = [&](bool race) {
        ResetWorld();
        auto& levels = ProgressManager::levels();
        // Written before the load, so that a controller starting with the scene finds this level
        // active.
        levels.active_pack = static_cast<uint8_t>(p);
        levels.active_level = static_cast<uint8_t>(l);
        levels.isTurnire = p == 5;
        ProgressManager::tutorial().p_tutorRace = 1;
        std::map<std::string, std::pair<float, float>> found;
        EXPECT_TRUE(world().LoadSceneNow(scene));
        // Taken out before the first frame runs, so the terrain is never changed by a race set-up
        // and gives the measure to compare with.
        if (!race)
          for (RaceManager* r : world().FindObjectsOfType<RaceManager>(true)) world().DestroyImmediate(r->object());
        // The pools find their banks during these frames; the check below relies on Inited being
        // set by then.
        RunFrames(2);
        for (Water* water : world().FindObjectsOfType<Water>(true)) {
          EXPECT_TRUE(water->Inited && !water->xpositions.empty()) << water->object().name();
          // The expectation above does not stop the test, so the empty list has to be kept from
          // front and back here.
          if (!water->xpositions.empty())
            found[water->object().name()] = {water->xpositions.front(), water->xpositions.back()};
        }
        return found;
      };
      const auto whole = ends(false);
      // A scene without water has nothing to compare and is spared the second load.
      if (whole.empty()) continue;
      const auto raced = ends(true);
      // Checked in this direction too, since the loop below would not notice a pool that exists
      // only with the race.
      ASSERT_EQ(raced.size(), whole.size());
      for (const auto& [name, banks] : whole) {
        ASSERT_TRUE(raced.count(name)) << name;
        EXPECT_NEAR(raced.at(name).first, banks.first, 0.01f) << name;
        EXPECT_NEAR(raced.at(name).second, banks.second, 0.01f) << name;
        ++pools;
      }
    }
  }
  // Keeps the test from passing without having compared anything, should the scenes lose their
  // water.
  EXPECT_GE(pools, 8) << "the tournament's valleys hold water";
}

}  // namespace
