// The frame loop's own cost: 1,000 objects, each with a trivial per-frame component.
#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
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

}  // namespace

BENCHMARK_MAIN();
