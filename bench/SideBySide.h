#pragma once
// Times the engine's way of doing some work and the bare library's way of doing the same work,
// iteration by iteration in one loop, so that both meet the same machine. The benchmark's time
// (register it with UseManualTime) is the engine's; the counters "bare_us" and "ratio" give the
// bare library's time and the engine's over it.
#include <benchmark/benchmark.h>

#include <chrono>

class SideBySide {
 public:
  explicit SideBySide(benchmark::State& state) : state_(state) {}
  ~SideBySide() {
    if (state_.iterations() == 0 || bare_ <= 0) return;
    state_.counters["bare_us"] = bare_ * 1e6 / static_cast<double>(state_.iterations());
    state_.counters["ratio"] = engine_ / bare_;
  }
  SideBySide(const SideBySide&) = delete;
  SideBySide& operator=(const SideBySide&) = delete;

  /// The engine's work of this iteration: its time is the iteration's time.
  template <class Work>
  void Engine(Work&& work) {
    double seconds = Time(work);
    engine_ += seconds;
    state_.SetIterationTime(seconds);
  }
  /// The same work through the bare library.
  template <class Work>
  void Bare(Work&& work) {
    bare_ += Time(work);
  }

 private:
  template <class Work>
  static double Time(Work& work) {
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  benchmark::State& state_;
  double engine_ = 0;
  double bare_ = 0;
};
