// A whole race on the real test level with the real player car: set up from a level entry, held
// until the countdown ends, driven by the automatic throttle and a level-keeping tilt rule past
// the finish, with the place, the counts and the result hand-over seen on the way.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "cars/ai/AIMove.h"
#include "cars/ai/Car2DAIController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "core/GameLayers.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/store/SettingsStore.h"
#include "tests/support/ProgressFixture.h"
#include "race/terrain/ShadowPool.h"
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

  /// The race of the test level with the ghost on and `run` stored as the level's run of car 0,
  /// set up and one frame on.
  RaceManager* RaceWithStoredRun(const std::string& run) {
    engine::SettingsStore::Current().SetString("1_1_0", run);
    ProgressManager::settings().isGhost = true;
    SerializableClasses::LevelData entry;
    entry.mission = SerializableClasses::LevelData::Mission::Coins;
    RaceManager* race = testing_support::TrackRace::Load(world(), entry);
    if (race) RunFrames(1);
    return race;
  }
};

TEST_F(RaceOnTestTrackTest, TheCarDrivesFromTheStartPastTheFinish) {
  SerializableClasses::LevelData entry;
  entry.mission = SerializableClasses::LevelData::Mission::Coins;
  entry.target = 3;
  entry.enemies = "1_1,2_2,3_3";
  entry.enemies_delta = 8;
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
  // Three opponents raced: the place is one more than the opponents still ahead, and a dead one
  // has left the ranking and counts as killed.
  EXPECT_EQ(race->totalCars, 4);
  int ahead = 0, alive = 0;
  for (const auto& t : race->carTransforms) {
    if (!t || t == race->finish || &t->object() == race->car.get()) continue;
    ++alive;
    ahead += t->position().x > car.position().x;
  }
  EXPECT_EQ(race->position, 1 + ahead);
  EXPECT_EQ(race->enemiesKilled, 3 - alive);
  EXPECT_GE(placeChanges, 1) << "started last, passed at least one";
  EXPECT_NEAR(race->timeElapsed, frames / 60.0f, 0.1f);
  EXPECT_EQ(race->coins, 10) << "the two coins (5 each) laid in the car's path";
  EXPECT_EQ(GameManager::instance().currentState, GameManager::gameState::Finish);
  RunSeconds(3.1f);
  EXPECT_EQ(results, 1);
  EXPECT_EQ(engine::Time::timeScale(), 0);
}

// Each opponent of the entry is set up at the step its digit gives (the digit less one), with its
// health bar, drawn at its own depth, aimed at the player car, and activated by the main camera.
TEST_F(RaceOnTestTrackTest, TheEntrysOpponentsAreSetUpAtTheirStepAndActivatedByTheCamera) {
  RaceManager* race = testing_support::TrackRace::LoadAgainst(world(), "2_1,2_2,2_3");
  ASSERT_NE(race, nullptr);
  RunFrames(1);
  ASSERT_EQ(race->totalCars, 4);

  engine::SceneObject* spare = world().Instantiate("Car_Enemy_1_2", {0, -500, 0});
  ASSERT_NE(spare, nullptr);
  const Car2DAIController& model = *spare->GetComponent<Car2DAIController>();
  const float speed = model.EngineModule.MaxSpeed, health = model.HealthModule.MaxValue;
  const int depth = model.SkinerModule.BodySkin.BodySprites->sortingOrder();
  world().DestroyImmediate(*spare);

  const float step[] = {1.0f, 1.1f, 1.2f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    auto* ai = race->carTransforms[i]->object().GetComponent<Car2DAIController>();
    ASSERT_NE(ai, nullptr);
    EXPECT_TRUE(ai->HealthModule.Inited);
    EXPECT_NEAR(ai->EngineModule.MaxSpeed, speed * 1.1f * step[i], 0.05f) << "the routine's own step, then the level's";
    EXPECT_FLOAT_EQ(ai->HealthModule.MaxValue, health + 3.0f * i);
    engine::Transform* bar = ai->transform().Find("AIHealthBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(ai->HealthLabel(), bar) << "made once, at the set-up";
    EXPECT_EQ(ai->SkinerModule.BodySkin.BodySprites->sortingOrder(), depth + 10 * (i + 1));
    EXPECT_EQ(ai->WeaponModule.MainCar.get(), &race->carController->transform());
  }

  engine::Camera* camera = engine::Camera::main();
  ASSERT_NE(camera, nullptr);
  AIMove* move = camera->object().GetComponent<AIMove>();
  ASSERT_NE(move, nullptr);
  RunFrames(2);
  EXPECT_TRUE(move->inited);
  EXPECT_EQ(move->aiCars.size(), 3u);
  testing_support::TrackRace::Go();
  RunSeconds(1);
  for (const AIMove::AiVisibility& opponent : move->aiCars) {
    EXPECT_TRUE(opponent.visible) << opponent.transform->object().name() << " is in the camera's range";
    EXPECT_TRUE(opponent.ai->Enabled());
  }
}

}  // namespace

namespace {

// The ghost as the race makes it, from a stored run: every body under it (hubs and wheels, on
// the kinematic copy) keeps to the car it belongs to, and none is ever not a number.
TEST_F(RaceOnTestTrackTest, TheGhostReplaysAStoredRunWithItsWheelsOn) {
  std::string run = "0 0 0 0 0 1111 1 -1 ";
  for (int frame = 0; frame < 600; ++frame) {
    char step[48];
    std::snprintf(step, sizeof step, "%.2f 1.50 %d|", 3 + frame * 0.1, (frame * 3) % 360);
    run += step;
  }
  RaceManager* race = RaceWithStoredRun(run);
  ASSERT_NE(race, nullptr);
  Car2DController* ghost = race->ghostController.get();
  ASSERT_NE(ghost, nullptr) << "the stored run gives a ghost";
  engine::SceneObject& root = ghost->object();
  testing_support::TrackRace::Go();
  int checked = 0;
  for (int frame = 0; frame < 600 && checked < 300; ++frame) {
    RunFrames(1);
    if (!root.activeSelf()) continue;
    const engine::Vector3 at = root.transform().position();
    for (auto* body : root.GetComponentsInChildren<engine::Rigidbody2D>(true)) {
      const engine::Vector3 p = body->transform().position();
      ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << body->object().name() << " at frame " << frame;
      EXPECT_LT(engine::Vector2::Distance(p.xy(), at.xy()), 3.0f) << body->object().name() << " left the ghost";
    }
    ++checked;
  }
  EXPECT_EQ(checked, 300) << "it drove";
  EXPECT_NEAR(root.transform().position().x, 3 + 0.1f * 299, 0.5f) << "along the stored run, a frame a frame";
  EXPECT_FALSE(log().Contains("NaN"));
}

// A stored run with a pose that reads as no finite number is refused whole, with one warning: the
// race runs without its ghost, and nothing that is not a number reaches the physics.
TEST_F(RaceOnTestTrackTest, AStoredRunWithAPoseThatIsNoNumberIsRefusedAndTheRaceRunsWithoutItsGhost) {
  for (const char* bad : {"nan", "-inf", "+inf"}) {
    SCOPED_TRACE(bad);
    ResetWorld();
    log().Clear();
    std::string run = "0 0 0 0 0 1111 1 -1 ";
    for (int frame = 0; frame < 120; ++frame)
      run += frame == 40 ? std::string("3.00 ") + bad + " 0|" : std::to_string(3 + frame / 10) + ".00 1.50 0|";
    RaceManager* race = RaceWithStoredRun(run);
    ASSERT_NE(race, nullptr);
    ASSERT_NE(race->ghostController.get(), nullptr);
    testing_support::TrackRace::Go();
    for (int frame = 0; frame < 600 && !race->isStarted; ++frame) RunFrames(1);
    ASSERT_TRUE(race->isStarted);
    RunFrames(60);
    EXPECT_FALSE(race->ghostController->object().activeSelf()) << "no ghost in the race";
    EXPECT_EQ(log().Count("Ghost: the saved record \"1_1_0\" holds"), 1u);
    EXPECT_FALSE(log().Contains("NaN"));
    EXPECT_FALSE(log().Contains(engine::LogLevel::Error, "")) << "no errors";
  }
}

// The casts of a race, asked beside Box2D's broad phase, come out as the broad phase casts them
// while the cars race, the opponents come into range and the level's objects wake and go: each
// frame, the two rays of every shadow, the driver's long rays onto the ground and a ray straight
// down from each car, compared field by field.
TEST_F(RaceOnTestTrackTest, TheRacesCastsComeOutAsTheBroadPhaseCastsThem) {
  RaceManager* race = testing_support::TrackRace::LoadAgainst(world(), "1_1,2_1,3_1");
  ASSERT_NE(race, nullptr);
  RunFrames(1);
  testing_support::TrackRace::Go();
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world());
  const uint32_t groundMask = GameLayers::Mask(GameLayers::kGround);
  const float inf = engine::Physics2D::kInfinity;
  int rays = 0, hits = 0, differ = 0, frames = 0;
  auto ask = [&](engine::Vector2 from, engine::Vector2 to, uint32_t mask, float minDepth, float maxDepth) {
    const engine::RaycastHit2D got = engine::Physics2D::Linecast(from, to, mask, minDepth, maxDepth);
    const engine::RaycastHit2D want = physics.RaycastThroughBroadPhase(from, to, mask, minDepth, maxDepth);
    ++rays;
    hits += bool(want);
    const bool same = got.collider == want.collider && got.point == want.point && got.normal == want.normal &&
                      got.distance == want.distance;
    if (!same && ++differ <= 3)
      ADD_FAILURE() << "frame " << frames << ": from (" << from.x << ", " << from.y << ") to (" << to.x << ", " << to.y
                    << ") hit (" << got.point.x << ", " << got.point.y << "), the broad phase (" << want.point.x << ", "
                    << want.point.y << ")";
  };
  while (!race->isFinished && frames < 60 * 120) {
    testing_support::TrackRace::Steer(*race);
    RunFrames(1);
    ++frames;
    for (const ShadowPool::ShadowObject& shadow : ShadowPool::instance().objectsWithShadow) {
      const engine::Transform* owner = shadow.transform();
      if (!owner) continue;
      const engine::Vector3 at = owner->position();
      for (float side : {-ShadowPool::kRaySide, ShadowPool::kRaySide}) {
        const engine::Vector2 from{at.x + side, at.y + ShadowPool::kRaySide};
        ask(from, from - engine::Vector2{0, ShadowPool::kRayLength}, groundMask, -1, 1);
      }
    }
    for (const auto& car : race->carTransforms) {
      if (!car || car == race->finish) continue;
      const engine::Vector3 at = car->position();
      for (float dx : {-1.5f, 1.5f, 6.0f}) ask({at.x + dx, 200}, {at.x + dx, -200}, groundMask, -inf, inf);
      ask(at.xy(), at.xy() - engine::Vector2{0, 1e5f}, engine::Physics2D::kDefaultRaycastLayers, -inf, inf);
    }
  }
  ASSERT_TRUE(race->isFinished);
  EXPECT_GT(hits, rays / 2);
  EXPECT_EQ(differ, 0) << "of " << rays << " rays";
}

}  // namespace
