#pragma once
// Opponent activation, on the main camera: only opponents near the camera exist as physical cars.
// One out of range (by more than D + 10, D = 1.25 view widths) is lifted out of the world to
// y 100, its modules off and its body kinematic, and carried along by arithmetic from its top
// speed (five times faster once behind the camera). Coming within D it is put back on the ground
// at the slope under its wheels, pushed forward when it reappears behind the camera, and
// registered as a target of the player's weapon. At the race start the opponents in range are
// released. On a bonus level (third character of the scene name a digit above 3) an opponent
// waits where it was spawned until the camera has passed it by more than D.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Car2DAIController;
class RaceManager;

class AIMove : public engine::Component {
 public:
  /// One opponent.
  class AiVisibility {
   public:
    /// Finds the wheels (the left one first) and writes `visible` to the modules and the object.
    AiVisibility(engine::Transform* transform, Car2DAIController* ai, bool visible);
    engine::Ref<engine::Transform> transform;
    engine::Ref<Car2DAIController> ai;
    bool visible = false;
    bool actived = false;
    std::vector<engine::Ref<engine::Transform>> wheels;
  };

  std::function<void(engine::Transform*)> ExitTarget;
  std::function<void(engine::Transform*)> EnterTarget;
  /// The main camera's object.
  engine::Ref<engine::SceneObject> mainCar;
  float distanceToActivate = 0;
  engine::Vector3 followerPosition{};
  std::vector<AiVisibility> aiCars;
  engine::Ref<RaceManager> raceMgr;
  bool raceIsStarted = false;
  bool isBonusLevel = false;
  bool inited = false;

  float distance() const { return distanceToActivate; }
  /// Whether a scene of that name follows the bonus rule.
  static bool IsBonusScene(const std::string& sceneName);

  void OnStart() override;
  void OnFrame() override;

  /// Puts the car on the ground under its wheels; false (the car stays hidden) when neither ray
  /// finds ground.
  bool OnVisible(AiVisibility& entry);
  void OnInvisible(AiVisibility& entry);
  void InvisibleMove(AiVisibility& entry);
  void SetCarPhysics(AiVisibility& entry, bool enable);

  template <class V>
  void Fields(V&) {}

 private:
  engine::Routine waitForCar();
  bool InRange(const AiVisibility& entry, float c) const;
};
