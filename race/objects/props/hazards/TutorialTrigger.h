#pragma once

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "race/RaceManager.h"

namespace engine {
class Collider2D;
}  // namespace engine

/// In the tutorial race only, once: asks the race to show a tutorial step, then goes.
class TutorialTrigger : public engine::Component {
 public:
  TutorialInterface::TutorialType typeTutorialTriger = TutorialInterface::TutorialType::balance;
  bool isShowed = false;

  void OnTriggerBegin(engine::Collider2D& other) override;
  template <class V>
  void Fields(V& v) {
    v("typeTutorialTriger", typeTutorialTriger);
  }
};
