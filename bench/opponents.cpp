// A race frame with eight real opponents: the test level, the starter player car driving, and
// eight opponents of pack 1 (racers of the second level's step) spawned ahead of it as a race
// spawns them, activated by the camera and racing, every one in range and so simulated. The same
// level and cars are first built and stepped by the physics alone ("physics_only_us"); the ratio
// is the whole frame over that: what the controllers, the activation and the rest of the frame add
// to the physics of the same cars (bench_physics sets the engine's physics beside bare Box2D).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "cars/ai/AIMove.h"
#include "cars/ai/Car2DAIController.h"
#include "cars/player/Car2DController.h"
#include "engine/core/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/store/DataFolder.h"
#include "engine/store/SettingsStore.h"
#include "race/RaceManager.h"
#include "tests/support/BareRace.h"
#include "tests/support/TempDir.h"

namespace {

using namespace engine;

constexpr int kOpponents = 8;
const char* const kModels[] = {"1", "2", "3"};

/// The test level with its player car released and eight opponents racing; false when it fails.
bool BuildRace(World& world, std::string& error) {
  if (!world.LoadSceneNow("TestTrack")) {
    error = "the scene TestTrack did not load";
    return false;
  }
  world.RunFrame(1.0f / 60.0f);  // the level's starter sets the player car up and releases it
  SceneObject* player = world.Find("TestCar");
  auto* controller = player ? player->GetComponent<Car2DController>() : nullptr;
  if (!controller) {
    error = "the test level has no player car";
    return false;
  }
  // A race controller that only ranks and counts: the level is not a race scene with an entry.
  RaceManager* race = testing_support::BareRace(world, "RaceManager");
  race->carController = controller;
  race->car = player;
  Vector3 start = player->transform().position();
  for (int i = 0; i < kOpponents; ++i) {
    std::string name = std::string("Car_Enemy_1_") + kModels[i % 3];
    SceneObject* car = world.Instantiate(name, start + Vector3{10.0f + 4.0f * static_cast<float>(i), 100, 0});
    if (!car) {
      error = "no template " + name;
      return false;
    }
    auto* ai = car->GetComponent<Car2DAIController>();
    ai->Init();
    ai->Difficuld(1, 1, 1);
    ai->HealthLabel();
    ai->SkinerModule.Render.SetLayerDepth(car, 10 * (i + 1));
  }
  Camera* camera = Camera::main();
  if (!camera) {
    error = "the test level has no main camera";
    return false;
  }
  camera->object().AddComponent<AIMove>();
  race->isStarted = true;
  return true;
}

void BM_RaceFrame8Opponents(benchmark::State& state) {
  Log::SetEcho(false);
  Content::SetRoot(GRAVELRUSH_SOURCE_DIR "/content");
  TempDir data;  // the player car reads the saved progress: an empty one, never the player's
  auto previousStore = SettingsStore::Install(std::make_shared<SettingsStore>());
  auto previousFolder = DataFolder::Install(std::make_shared<DataFolder>(data.path()));
  std::string error;
  // One world at a time (the engine's current world is the newest): first the physics alone of
  // the same level and cars, then the whole race frame.
  double bareSeconds = 0;
  int bareSteps = 0;
  {
    World physicsOnly;
    if (!BuildRace(physicsOnly, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int i = 0; i < 60; ++i) physicsOnly.RunFrame(1.0f / 60.0f);  // the opponents land and set off
    PhysicsWorld& physics = PhysicsWorld::Of(physicsOnly);
    auto start = std::chrono::steady_clock::now();
    for (; bareSteps < 300 * 9; ++bareSteps) physics.OnPhysicsStep(1.0f / 60.0f);
    bareSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  {
    World race;
    if (!BuildRace(race, error)) {
      state.SkipWithError(error.c_str());
      return;
    }
    for (int i = 0; i < 60; ++i) race.RunFrame(1.0f / 60.0f);
    int simulated = 0;
    for (SceneObject* car : race.FindObjectsWithTag("CarEnemy"))  // the opponents' parts carry the tag too
      if (car->GetComponent<Car2DAIController>()) simulated += car->activeInHierarchy();
    state.counters["opponents_simulated"] = simulated;
    double frameSeconds = 0;
    for (auto _ : state) {
      auto start = std::chrono::steady_clock::now();
      race.RunFrame(1.0f / 60.0f);
      double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      frameSeconds += seconds;
      state.SetIterationTime(seconds);
    }
    double bare = bareSeconds / bareSteps;
    state.counters["physics_only_us"] = bare * 1e6;
    if (state.iterations() > 0 && bare > 0) state.counters["ratio"] = frameSeconds / static_cast<double>(state.iterations()) / bare;
  }
  SettingsStore::Install(previousStore);
  DataFolder::Install(previousFolder);
}
BENCHMARK(BM_RaceFrame8Opponents)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(300)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
