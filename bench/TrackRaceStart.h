#pragma once
// The race the benchmarks time: the test level against three opponents, started past its countdown.
#include "engine/core/World.h"
#include "race/RaceManager.h"
#include "tests/race/TrackRace.h"

namespace bench {

/// Loads the test level with three opponents, runs one frame of `frame` seconds and gives the
/// start; empty when the level does not load.
inline engine::Ref<RaceManager> StartTrackRace(engine::World& world, float frame) {
  engine::Ref<RaceManager> race = testing_support::TrackRace::LoadAgainst(world, "1_1,2_1,3_1");
  if (!race) return race;
  world.RunFrame(frame);
  testing_support::TrackRace::Go();
  return race;
}

}  // namespace bench
