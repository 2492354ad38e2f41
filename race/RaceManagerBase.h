#pragma once
// The race's clock and ranking. One list holds the opponents, the finish marker and the player car;
// each frame of a running race it is sorted by x, largest first. While the player is behind the
// marker, the player's index in it is the player's place counted from 1; an index ahead of the
// marker is the finish, and a player car missing from the list is the player's death.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

class RaceManagerBase : public engine::Component {
 public:
  /// Orders transforms by world x, larger first; y and z play no part.
  struct PositionComparer {
    bool operator()(const engine::Ref<engine::Transform>& t1, const engine::Ref<engine::Transform>& t2) const {
      return t1->position().x > t2->position().x;
    }
  };

  /// The race is running: the clock and the ranking go on each frame.
  bool isStarted = false;
  /// Seconds of scaled time since the start.
  float timeElapsed = 0;
  /// The player's car (its object; its transform is in the ranking).
  engine::Ref<engine::SceneObject> car;
  /// The ranking: opponents, finish marker, player car; sorted each frame.
  std::vector<engine::Ref<engine::Transform>> carTransforms;
  engine::Ref<engine::Transform> finish;
  /// The player's place, counted from 1; 0 once the player car no longer exists.
  int position = 0;
  /// Opponents + 1.
  int totalCars = 0;
  /// The ranking's order.
  PositionComparer posComparer;

  /// Fills the ranking: the opponents in spawn order, then the finish marker, then the player car.
  void Init(engine::Transform* playerCar, engine::Transform* finishMarker, const std::vector<engine::Transform*>& cars);
  /// One ranking pass (the argument is not read); nothing before Init.
  void checkPosition(bool started);
  /// t's index in the ranking as last sorted, −1 when it is not in it.
  int checkPosition(const engine::Transform* t, bool started) const;
  /// A dead opponent leaves the ranking.
  void OnAIDie(engine::Transform* t);

  /// The countdown is over.
  virtual void StartRace() { isStarted = true; }
  virtual void OnPositionChanged() {}
  /// The player car left the ranking.
  virtual void OnLose() { isStarted = false; }
  /// The player car passed the finish marker.
  virtual void OnFinish() { isStarted = false; }

  void OnFrame() override;

 private:
  /// No ranking to judge before Init has filled it.
  bool ranked_ = false;
};
