/*
 * Picks the ram's own contacts out of those reported to it, passes alternate ones to the race's
 * car and shakes the camera, skipping whichever of the two is absent.
 */
#include "cars/player/RamTrigger.h"

#include "cars/player/Car2DController.h"
#include "engine/core/Registry.h"
#include "engine/physics/Collider2D.h"
#include "race/RaceManager.h"
#include "race/camera/CarFollow.h"

ENGINE_REGISTER_COMPONENT(RamTrigger);

Car2DController* RamTrigger::car() {
  if (!_car)
    if (RaceManager* race = RaceManager::instance()) _car = race->carController;
  return _car.get();
}

void RamTrigger::OnContactBegin(const engine::Collision2D& collision) {
  // The ram's own collider only: the car's root hears every part's contacts.
  if (collision.ownCollider && &collision.ownCollider->object() != &object()) return;
  // Skipped contacts count too, which keeps the alternation going; the shake below ignores it and
  // depends on impact speed alone.
  int read = step++;
  if (read % 2 == 0)
    if (Car2DController* controller = car()) controller->onRamCollide(collision);
  if (collision.relativeVelocity.Length() > 25)
    if (CarFollow* camera = CarFollow::instance()) camera->Shake();
}
