#pragma once
// A race controller that only counts and ranks: no set-up, the time scale left alone.
#include "engine/core/World.h"
#include "race/RaceManager.h"

namespace testing_support {

inline RaceManager* BareRace(engine::World& world, const char* name = "Race") {
  engine::SceneObject& object = world.CreateObject(name);
  object.SetActive(false);
  auto* race = object.AddComponent<RaceManager>();
  race->setUpRace = false;
  object.SetActive(true);
  return race;
}

}  // namespace testing_support
