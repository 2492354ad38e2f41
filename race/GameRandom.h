#pragma once
// The level objects' random numbers (debris fans and speeds, smoke jitter, particle placement):
// the "objects" stream of the world's source of chance, so a headless run repeats from its seed.
#include <cstdint>

#include "engine/core/Random.h"

class GameRandom {
 public:
  /// Uniform in [min, max].
  static float Range(float min, float max) { return Stream().Range(min, max); }
  /// A whole number in [min, max) (max itself never comes; an empty range gives min).
  static int Range(int min, int max) { return Stream().Range(min, max); }
  /// Starts the stream over from `seed` (tests).
  static void Seed(uint32_t seed) { Stream().generator().seed(seed); }

 private:
  static engine::Random::Stream& Stream() { return engine::Random::Current().For("objects"); }
};
