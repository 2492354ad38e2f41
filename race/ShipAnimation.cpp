/*
 * Runs the carrier's two scenes as routines, with isStart choosing which one an instance plays.
 * The start routine waits for the race manager and its car, hides the car, waits for the countdown
 * and then times the drop by the clip's length. The finish routine is begun by the trigger and
 * takes the car from the race manager.
 */
#include "race/ShipAnimation.h"

#include <algorithm>

#include "cars/ai/Car2DAIController.h"
#include "core/audio/Audio.h"
#include "core/flow/GameManager.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "race/RaceManager.h"

ENGINE_REGISTER_COMPONENT(ShipAnimation);

engine::Animation* ShipAnimation::Anim() {
  if (!_anim) _anim = object().GetComponentInChildren<engine::Animation>(true);
  return _anim.get();
}

void ShipAnimation::OnStart() {
  if (isStart) StartRoutine(waitForStart());
}

engine::Routine ShipAnimation::waitForStart() {
  while (!RaceManager::instance() || !RaceManager::instance()->carController) co_await engine::NextPhysicsStep{};
  car = RaceManager::instance()->carController;
  car->object().SetActive(false);
  // The countdown starts the flight; a state already past it does too, so the car always comes.
  auto counting = [] {
    auto state = GameManager::instance().currentState;
    return state == GameManager::gameState::StartCounting || state == GameManager::gameState::Race;
  };
  while (!counting()) co_await engine::NextPhysicsStep{};
  float flight = 0;
  // Without an animation or a playable clip, flight stays 0 and only the kDrop wait remains.
  if (engine::Animation* anim = Anim(); anim && anim->Play("ShipAnim")) flight = anim->Length("ShipAnim");
  Audio::Play("plane_out");
  // A 3 s clip waits 2.5 s here and 0.5 s after the second sound, so the car appears as the flight
  // ends.
  if (flight - kDrop > 0) co_await engine::WaitSeconds{flight - kDrop};
  Audio::Play("plane_in");
  co_await engine::WaitSeconds{kDrop};
  // The car may have been destroyed during the waits.
  if (!car) co_return;
  car->object().SetActive(true);
  if (RaceManager* race = RaceManager::instance()) race->InitPlayerCar();
}

void ShipAnimation::OnTriggerBegin(engine::Collider2D& other) {
  // The car can touch with several colliders; isFinished lets only the first one start the
  // routine.
  if (isStart || isFinished) return;
  if (!other.object().CompareTag("CarMain") && !other.object().CompareTag("CarMainChild")) return;
  StartRoutine(waitForFinish());
}

engine::Routine ShipAnimation::waitForFinish() {
  RaceManager* race = RaceManager::instance();
  car = race ? race->carController : nullptr;
  isFinished = true;
  if (car) {
    car->transform().SetParent(spawnloc.get());
    // Kinematic bodies no longer answer to gravity or forces, which would pull the car off its new
    // parent.
    for (const auto& body : car->BodyRegitBodyes())
      if (body) body->SetIsKinematic(true);
  }
  if (engine::Animation* anim = Anim()) anim->Play("finish");
  Audio::Play("plane_out");
  // Blown away: they explode and fall apart, but no kill counts.
  for (Car2DAIController* opponent : world().FindObjectsOfType<Car2DAIController>()) opponent->DeathEffect();
  co_await engine::WaitSeconds{kHooked};
  if (car) car->object().SetActive(false);
}
