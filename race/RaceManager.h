#pragma once
// The race controller of a race scene. For now it holds what the cars and the level objects need
// of it: the player car's reference (code that needs the player's car takes this, never a lookup
// by tag: the ghost carries the same tag), the started, revive and finish flags, the coin, ram
// and crashed-obstacle counts, the flip report, applying a pick-up and showing a tutorial step.
#include <cstdint>

#include "core/SingleInstance.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "race/objects/Boosts.h"

class Car2DController;

/// The tutorial step a tutorial trigger asks for.
enum class TutorialType : int32_t { balance = 0, nitro = 1, rocket = 2 };

class RaceManager : public engine::Component {
 public:
  /// The race scene's controller, or nullptr outside a race.
  static RaceManager* instance();

  /// The player's car.
  engine::Ref<Car2DController> carController;
  engine::Ref<engine::SceneObject> car;
  /// The countdown is over: pick-ups apply.
  bool isStarted = false;
  /// The revive offer has been used or refused: the next death ends the race.
  bool TakeRevive = false;
  bool isFinished = false;
  int coins = 0;
  int enemiesRammed = 0;
  int obstaclesCrashed = 0;
  /// The tutorial overlay listens here.
  engine::Event<TutorialType> onShowTutorial;
  /// An ordinary opponent was killed; the race camera shakes.
  engine::Event<> onEnemyKilledEvent;

  /// A flip of the player car, with its signed combo count.
  void OnFlipAdd(int dir);
  /// Applies one pick-up (transform: the pick-up's, or nullptr for one with no object): coins add
  /// the cost cut to a whole number; then a given pick-up is reported gone and switched off.
  void AddBoost(Boosts::enBoost type, float cost, engine::Transform* transform);
  /// With the tutorial overlay listening: stops time and raises `onShowTutorial`.
  void ShowTutorial(TutorialType type);

  void OnCreate() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V& v) {
    v("TakeRevive", TakeRevive);
  }

 private:
  static SceneInstance<RaceManager> _instance;
};

ENGINE_ENUM(TutorialType, balance, nitro, rocket);
