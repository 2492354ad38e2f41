/*
 * Hands out random streams that repeat from a seed. For and Fresh both start a generator through
 * SeedStream, from the run's seed and the user's name. For keeps its stream in the map, so later
 * calls go on where the last draw ended, while Fresh returns one at its beginning.
 */
#include "engine/core/Random.h"

namespace engine {

float Random::Stream::Range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(generator_);
}

int Random::Stream::Range(int min, int max) {
  // With 3 and 4 the only possible value, 3, comes back without a draw, so the stream does not
  // advance.
  if (max <= min + 1) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(generator_);
}

Random& Random::Of(World& world) { return world.GetOrAddSystem<Random>(); }

void Random::SetSeed(uint64_t seed, bool asked) {
  seed_ = seed;
  seedAsked_ = asked;
  // Reseeded in place, so a reference that For returned earlier stays valid.
  for (auto& [user, stream] : streams_) SeedStream(stream, user);
}

Random::Stream& Random::For(std::string_view user) {
  auto found = streams_.find(user);
  if (found != streams_.end()) return found->second;
  Stream& stream = streams_[std::string(user)];
  SeedStream(stream, user);
  return stream;
}

Random::Stream Random::Fresh(std::string_view user) const {
  Stream stream;
  SeedStream(stream, user);
  return stream;
}

void Random::SeedStream(Stream& stream, std::string_view user) const {
  // FNV-1a of the name: the same in every run and on every machine, unlike std::hash.
  uint64_t name = 0xcbf29ce484222325ull;
  for (char c : user) name = (name ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
  std::seed_seq sequence{static_cast<uint32_t>(seed_), static_cast<uint32_t>(seed_ >> 32), static_cast<uint32_t>(name),
                         static_cast<uint32_t>(name >> 32)};
  stream.generator_.seed(sequence);
}

}  // namespace engine
