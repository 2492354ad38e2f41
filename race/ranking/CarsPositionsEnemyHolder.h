/*
 * Gives a thumb references to two scene objects, bound through Fields, of which SetDead and
 * SetAlive show one and hide the other; neither object is created here.
 */
#pragma once

#include <string>
#include <vector>

#include "cars/ai/Car2DAIController.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Slider.h"

class RaceManager;

/// The living and the dead look of a thumb.
class CarsPositionsEnemyHolder : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> ObjAlive;
  engine::Ref<engine::SceneObject> ObjDead;

  void SetDead();
  void SetAlive();

  template <class V>
  void Fields(V& v) {
    v("ObjAlive", ObjAlive);
    v("ObjDead", ObjDead);
  }
};
