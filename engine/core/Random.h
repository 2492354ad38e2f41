#pragma once
// The world's one source of chance. A run is seeded once (--seed; a fixed seed headless, the clock
// in a window, written to the log at start), and each user draws from a stream of its own name,
// seeded from the run's seed and that name: a new user leaves the others' draws as they were, and
// a run repeats from its seed. Main thread only.
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace engine {

class Random final : public System {
 public:
  class Stream {
   public:
    /// Uniform in [min, max].
    float Range(float min, float max);
    /// A whole number in [min, max) (max itself never comes; an empty range gives min).
    int Range(int min, int max);
    /// 32 random bits.
    uint32_t Next() { return static_cast<uint32_t>(generator_()); }
    /// For the standard distributions.
    std::mt19937& generator() { return generator_; }

   private:
    friend class Random;
    std::mt19937 generator_;
  };

  /// The seed of a headless run (and of a test) unless --seed says otherwise.
  static constexpr uint64_t kHeadlessSeed = 20261218;

  static Random& Of(World& world);
  /// The source of the current world.
  static Random& Current() { return Of(World::Current()); }

  uint64_t seed() const { return seed_; }
  /// Every stream starts over from the new seed. `asked`: the run was given it (--seed), and it
  /// wins over a seed a scene sets for its own draws.
  void SetSeed(uint64_t seed, bool asked = false);
  /// Whether the run was given its seed.
  bool seedAsked() const { return seedAsked_; }
  /// The stream of the user named `user`, made on its first use.
  Stream& For(std::string_view user);
  /// A stream of its own for `user`, started afresh from the run's seed and the name and kept by
  /// the caller: for draws that come out alike each time their owner starts over (a race),
  /// whatever was drawn before it in the run.
  Stream Fresh(std::string_view user) const;

 private:
  void SeedStream(Stream& stream, std::string_view user) const;

  uint64_t seed_ = kHeadlessSeed;
  bool seedAsked_ = false;
  std::map<std::string, Stream, std::less<>> streams_;
};

}  // namespace engine
