#pragma once
// The level table "LevelData": six packs of twelve levels. Pack p is packs[p - 1], level l of it
// is levels[l - 1]; pack 5 is the tournament, level 9 of a pack its boss level, 10 to 12 its arenas.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"

namespace SerializableClasses {

class LevelData {
 public:
  enum class Mission { Coins, Kills, Flips, Time, KillBoss, Demolisher, Place, Ram, Obstacles };

  static constexpr std::string_view XmlName = "LevelData";

  /// Number of the race scene within the pack: the scene is named pack, "_", baseLevel.
  int baseLevel = 0;
  /// Which level objects the race keeps: 1 drops the medium and hard ones, 2 the hard ones, 0 none.
  int difficulty = 0;
  Mission mission = Mission::Coins;
  /// The mission's amount (coins, kills, flips, seconds, place, rams, obstacles).
  float target = 0;
  /// Coins paid once for the mission.
  float reward = 0;
  /// The opponents, comma-separated: model character, a separator, difficulty digit ("1_2,B_3").
  std::string enemies;
  /// Extra horizontal gap between the opponents' start places.
  float enemies_delta = 0;

  LevelData() = default;
  LevelData(int baseLevel, int difficulty, Mission mission, float target, float reward, std::string enemies,
            float enemies_delta)
      : baseLevel(baseLevel),
        difficulty(difficulty),
        mission(mission),
        target(target),
        reward(reward),
        enemies(std::move(enemies)),
        enemies_delta(enemies_delta) {}

  template <class V>
  void Fields(V& v) {
    v("baseLevel", baseLevel);
    v("difficulty", difficulty);
    v("mission", mission);
    v("target", target);
    v("reward", reward);
    v("enemies", enemies);
    v("enemies_delta", enemies_delta);
  }
};

class PackData {
 public:
  static constexpr std::string_view XmlName = "PackData";
  std::vector<LevelData> levels;

  template <class V>
  void Fields(V& v) {
    v("levels", levels);
  }
};

class GameData {
 public:
  static constexpr std::string_view XmlName = "GameData";
  std::vector<PackData> packs;

  template <class V>
  void Fields(V& v) {
    v("packs", packs);
  }
};

}  // namespace SerializableClasses

ENGINE_ENUM(SerializableClasses::LevelData::Mission, Coins, Kills, Flips, Time, KillBoss, Demolisher, Place, Ram,
            Obstacles);

// Callers name the table records without their namespace.
using SerializableClasses::GameData;
using SerializableClasses::LevelData;
using SerializableClasses::PackData;
