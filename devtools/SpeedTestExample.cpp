/*
 * Counts time on screen until something enters the trigger, then settles what happens to the ghost
 * of the car that came in.
 */
#include "devtools/SpeedTestExample.h"

#include "devtools/Car2DControllerExample.h"
#include "devtools/RaceManagerExample.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Gui.h"
#include "race/GameRandom.h"

ENGINE_REGISTER_COMPONENT(SpeedTestExample);

void SpeedTestExample::OnGui() {
  if (!isFinished) time += engine::Time::deltaTime();
  engine::Gui::TextField({10, 10, 65, 20}, engine::Text::FormatFloat(time));
}

void SpeedTestExample::OnTriggerBegin(engine::Collider2D& other) {
  // Set before the car is looked up, so a collider that belongs to no example car stops the clock
  // too.
  isFinished = true;
  // The collider is one of the car's parts (its hull, a wheel): the car is above it.
  auto* car = other.object().GetComponentInParent<Car2DControllerExample>();
  if (!car) return;
  if (!car->WriteGhost) {
    car->GhostModule.Enabled = false;
  } else if (!saved) {
    car->GhostModule.SaveRecord();
    saved = true;
  }
}
