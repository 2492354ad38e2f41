#pragma once
// A race controller that only counts and ranks (no set-up, the time scale left alone), and the
// objects it ranks.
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

/// An empty object standing at x on the ground line, as the ranking sees a car or a marker.
inline engine::Transform& StandingAt(engine::World& world, const char* name, float x) {
  engine::SceneObject& o = world.CreateObject(name);
  o.transform().SetPosition({x, 0, 0});
  return o.transform();
}

}  // namespace testing_support
