#pragma once
// The race controller of a race scene, as far as the level objects reach it: whether the race has
// started, the player car, the coin and crashed-obstacle counts, applying a pick-up and showing a
// tutorial step. The race scene holds one; with none, the level objects do nothing of the race.
#include <cstdint>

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
  /// The race scene's controller (nullptr outside a race).
  static RaceManager* instance();

  /// Applies one pick-up (transform: the pick-up's, or nullptr for one with no object): coins add
  /// the cost cut to a whole number; then a given pick-up is reported gone and switched off.
  void AddBoost(Boosts::enBoost type, float cost, engine::Transform* transform);
  /// With the tutorial overlay listening: stops time and raises `onShowTutorial`.
  void ShowTutorial(TutorialType type);

  bool isStarted = false;
  int coins = 0;
  int obstaclesCrashed = 0;
  engine::Ref<Car2DController> carController;
  engine::Event<TutorialType> onShowTutorial;

  void OnCreate() override;
  void OnDestroy() override;

  template <class V>
  void Fields(V&) {}
};

ENGINE_ENUM(TutorialType, balance, nitro, rocket);
