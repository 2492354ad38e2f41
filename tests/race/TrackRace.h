#pragma once
// A whole race on the test level TestTrack: the level's own test car and starter make way for a
// race controller, which sets the race up from a level entry written as the cached "LevelData"
// table (pack 1, level 1). The driver gives the automatic throttle a tilt rule that keeps the
// car level, and ends the countdown as the race interface will.
#include <cmath>
#include <string>

#include "cars/player/Car2DController.h"
#include "core/flow/GameManager.h"
#include "core/progress/ProgressManager.h"
#include "core/settings/ConfigSettings.h"
#include "core/tables/GameData.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/store/DataFolder.h"
#include "engine/xml/Xml.h"
#include "race/RaceManager.h"

namespace testing_support {

class TrackRace {
 public:
  /// Loads the race with this entry; the first frame sets it up. Needs a throwaway data folder.
  static RaceManager* Load(engine::World& world, const SerializableClasses::LevelData& entry) {
    SerializableClasses::GameData table;
    table.packs.resize(1);
    table.packs[0].levels.push_back(entry);
    engine::DataFolder::Current().Write("LevelData.xml", engine::Xml::Serialize(table));
    ConfigSettings::Instance().useCache = true;
    auto& levels = ProgressManager::levels();
    levels.active_pack = 1;
    levels.active_level = 1;
    ProgressManager::tutorial().p_tutorRace = 1;
    ProgressManager::game().activeCar = 0;
    if (!world.LoadSceneNow("TestTrack")) return nullptr;
    for (const char* name : {"TestCar", "TestTrackStarter"})
      if (engine::SceneObject* o = world.Find(name)) world.DestroyImmediate(*o);
    world.CreateObject("RaceManager").AddComponent<RaceManager>();
    return RaceManager::instance();
  }

  /// Loads the race against the opponents an entry lists (eight metres apart at the start).
  static RaceManager* LoadAgainst(engine::World& world, const char* enemies) {
    SerializableClasses::LevelData entry;
    entry.enemies = enemies;
    entry.enemies_delta = 8;
    return Load(world, entry);
  }

  /// Ends the countdown.
  static void Go() {
    GameManager::instance().OnStateChange(GameManager::gameState::StartCounting);
    GameManager::instance().OnStateChange(GameManager::gameState::Race);
  }

  /// Before each frame: lean against the car's tilt, so that it lands on its wheels.
  static void Steer(RaceManager& race) {
    Car2DController* car = race.carController.get();
    if (!car) return;
    float tilt = engine::Mathf::WrapAngle(car->transform().rotation());
    car->rotationUse = tilt > 12 ? 1.0f : tilt < -12 ? -1.0f : 0.0f;
  }
};

}  // namespace testing_support
