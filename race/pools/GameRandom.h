#pragma once
// The level objects' random numbers (debris fans and speeds, smoke jitter, particle placement).
// One generator with a fixed seed, so a headless run repeats frame for frame; tests reseed it.
#include <cstdint>
#include <random>

class GameRandom {
 public:
  /// Uniform in [min, max].
  static float Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(Engine());
  }
  /// A whole number in [min, max) (max itself never comes; an empty range gives min).
  static int Range(int min, int max) {
    if (max <= min + 1) return min;
    return std::uniform_int_distribution<int>(min, max - 1)(Engine());
  }
  static void Seed(uint32_t seed) { Engine().seed(seed); }

 private:
  static std::mt19937& Engine() {
    static std::mt19937 engine{20261218u};
    return engine;
  }
};
