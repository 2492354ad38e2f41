// The physics step: cars driving on 5 km of segmented edge terrain, with and without 200 small
// boxes lying about. Each iteration is one physics step of 0.02 s (the world steps Box2D, writes
// the poses back and dispatches the contacts).
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "tests/support/PhysicsRig.h"

namespace {

void Step(benchmark::State& state, int cars, int boxes) {
  engine::Log::SetEcho(false);
  engine::World world;
  testing_support::BuildTerrain(world, -20, 5000);
  for (int i = 0; i < cars; ++i) {
    float x = 10.0f + 6.0f * static_cast<float>(i);
    float y = std::max(testing_support::HillHeight(x - 0.9f), testing_support::HillHeight(x + 0.9f)) + 0.1f;
    testing_support::BuildCar(world, {x, y}, 900 + 20.0f * static_cast<float>(i));
  }
  for (int i = 0; i < boxes; ++i) {
    float x = 70.0f + 1.7f * static_cast<float>(i);
    engine::SceneObject& box = world.CreateObject("Crate");
    box.transform().SetPosition({x, testing_support::HillHeight(x) + 0.5f, 0});
    box.AddComponent<engine::Rigidbody2D>()->SetMass(2);
    box.AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 0.3f});
  }
  engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
  for (int i = 0; i < 100; ++i) physics.OnPhysicsStep(0.02f);  // the boxes land, the cars set off
  for (auto _ : state) physics.OnPhysicsStep(0.02f);
}

void BM_PhysicsStep8CarsAnd200Boxes(benchmark::State& state) { Step(state, 8, 200); }
void BM_PhysicsStep1Car(benchmark::State& state) { Step(state, 1, 0); }

BENCHMARK(BM_PhysicsStep8CarsAnd200Boxes)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_PhysicsStep1Car)->Unit(benchmark::kMicrosecond)->Iterations(2000)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
