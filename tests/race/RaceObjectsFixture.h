#pragma once
// The level objects' tests: a headless world reading the small templates and scenes of
// tests/fixtures/race, one physics step per frame, and the level objects' random numbers reseeded.
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "race/GameRandom.h"
#include "tests/support/EngineFixture.h"

class RaceObjectsTest : public testing_support::EngineTest {
 protected:
  RaceObjectsTest() {
    world().time().fixedDeltaTime = kFrame;
    GameRandom::Seed(7);
  }

  testing_support::ContentSwap content_{testing_support::FixturesDir() / "race"};
};
