// The frame loop's own cost: 1,000 objects, each with a trivial per-frame component; and the
// cost of switching off objects whose components run routines, which grows with the objects
// switched off, not with them times the routines of the whole world (a level of thousands of
// coins switches them all off at its set-up).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace {

class Spinner : public engine::Component {
 public:
  void OnFrame() override { angle += 1.0f; }
  float angle = 0;
};

void BM_FrameWith1000Objects(benchmark::State& state) {
  engine::World world;
  for (int i = 0; i < 1000; ++i) world.CreateObject("Object").AddComponent<Spinner>();
  world.RunFrame(1.0f / 60.0f);
  for (auto _ : state) world.RunFrame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

class Waiter : public engine::Component {
 public:
  void OnStart() override { StartRoutine(Wait()); }
  engine::Routine Wait() {
    for (;;) co_await engine::NextFrame{};
  }
};

void BM_SwitchOffObjectsWithRoutines(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<engine::World>();
    std::vector<engine::SceneObject*> objects;
    for (int i = 0; i < count; ++i) {
      objects.push_back(&world->CreateObject("Coin"));
      objects.back()->AddComponent<Waiter>();
    }
    world->RunFrame(1.0f / 60.0f);
    state.ResumeTiming();
    for (engine::SceneObject* o : objects) o->SetActive(false);
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(count);
}
BENCHMARK(BM_SwitchOffObjectsWithRoutines)->RangeMultiplier(4)->Range(1000, 16000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
