#pragma once
// The race progress bar: a bar from the start marker to the finish marker with the player's
// thumb, one thumb per opponent and a faded one for the ghost. An opponent's thumb takes its dead
// look and stops where it was once the opponent is destroyed.
#include <string>
#include <vector>

#include "cars/ai/Car2DAIController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

class RaceManager;

class CarsPositionsControll : public engine::Component {
 public:
  struct Car {
    engine::Ref<engine::Transform> transform;
    /// The opponent's controller; none for the ghost.
    engine::Ref<Car2DAIController> aicont;
  };

  engine::Ref<RaceManager> rm;
  float startPos = 0;
  float endPos = 1;
  engine::Ref<engine::Slider> _progressSlider;
  engine::Ref<engine::Slider> _enemySlider;
  /// The dead thumb's picture, a content texture by name; the thumbs show their own dead look,
  /// so nothing reads it.
  std::string DeadIco;
  std::vector<engine::Ref<engine::Slider>> ThumbsList;
  std::vector<Car> CarsList;
  engine::Ref<engine::Transform> _car;
  engine::Ref<engine::Transform> _ghost;

  /// A car's place on the bar: 0 at the start marker, 1 at the finish marker and beyond.
  float RawVal(const engine::Transform* t) const;
  void AddGhost(engine::Transform* t);

  void OnStart() override;
  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("_progressSlider", _progressSlider);
    v("_enemySlider", _enemySlider);
    v("DeadIco", DeadIco);
  }

 private:
  engine::Routine Prepare();
};
