/*
 * Turns presses on the race display's buttons into fields and calls on the player car. OnStart
 * hangs callbacks on the buttons, and these set turboUse and rotationUse or fire; OnFrame then
 * compares the turbo and rocket tanks with the buttons' states and greys them out or brings them
 * back. Every path goes through Car(), whose result can be null and is tested before use.
 */
#include "screens/hud/ControllsMessenger.h"

#include "cars/player/Car2DController.h"
#include "engine/core/Registry.h"
#include "race/RaceManager.h"
#include "screens/hud/IGUIControllsButton.h"

ENGINE_REGISTER_COMPONENT(ControllsMessenger);

Car2DController* ControllsMessenger::Car() {
  if (!_car)
    if (RaceManager* race = RaceManager::instance()) _car = race->carController;
  return _car.get();
}

void ControllsMessenger::TurboOn() {
  Car2DController* car = Car();
  if (car && car->TurboModule.Enabled) car->turboUse = true;
}

void ControllsMessenger::TurboOff() {
  Car2DController* car = Car();
  if (car && car->TurboModule.Enabled) car->turboUse = false;
}

void ControllsMessenger::RocketOn() {
  Car2DController* car = Car();
  // isPresed lets one press fire once; OnFrame clears it when no rocket button is in the Pressed
  // state.
  if (!car || !car->WeaponModule.Enabled || isPresed) return;
  car->Fire();
  isPresed = true;
}

void ControllsMessenger::Rot(engine::SceneObject* go) {
  Car2DController* car = Car();
  if (!car || !car->Enabled() || !go) return;
  if (go->name() == "Left") car->rotationUse = -1;
  else if (go->name() == "Right") car->rotationUse = 1;
}

void ControllsMessenger::StopRot() {
  Car2DController* car = Car();
  if (car && car->SuspensionModule.Enabled) car->rotationUse = 0;
}

void ControllsMessenger::AddEvent(IGUIControllsButton& b) {
  // The callbacks outlive this call, so they hold references and test self each time instead of
  // keeping a bare this.
  engine::Ref<ControllsMessenger> self = this;
  engine::Ref<engine::SceneObject> go = &b.object();
  b.on = [self, go] {
    if (self) self->Rot(go.get());
  };
  b.off = [self] {
    if (self) self->StopRot();
  };
}

void ControllsMessenger::OnStart() {
  engine::Ref<ControllsMessenger> self = this;
  for (const auto& b : buttonsTurbo) {
    if (!b) continue;
    b->on = [self] {
      if (self) self->TurboOn();
    };
    b->off = [self] {
      if (self) self->TurboOff();
    };
  }
  for (const auto& b : buttonsRocket) {
    if (!b) continue;
    b->on = [self] {
      if (self) self->RocketOn();
    };
  }
  for (const auto& b : rotateLeft)
    if (b) AddEvent(*b);
  for (const auto& b : rotateRight)
    if (b) AddEvent(*b);
}

void ControllsMessenger::OnFrame() {
  Car2DController* car = Car();
  if (!car) return;
  // Turbo: an empty tank greys out every button not held; a held one works on until it is let
  // go. Once there is turbo again one button a frame comes back, and a finger still on it turns
  // the turbo on again without lifting.
  if (car->TurboModule.barrel.Value < 1) {
    for (const auto& b : buttonsTurbo)
      if (b && b->state != IGUIControllsButton::State::Pressed && b->enabledForFinger()) b->DisableBtn();
  } else {
    for (const auto& b : buttonsTurbo) {
      if (!b || b->enabledForFinger()) continue;
      b->EnableBtn();
      // EnableBtn has to come first: while the button is disabled, onPress only records the
      // finger.
      if (b->fingerDown()) b->onPress();
      break;
    }
  }
  // Rockets: one button a frame follows the tank either way.
  bool noRockets = car->WeaponModule.barrel.Value < 1;
  for (const auto& b : buttonsRocket) {
    // Passes over a button already in the right state: with an empty tank an enabled one is picked
    // to be greyed, with rockets a greyed one is picked to come back. Unlike turbo, a held button
    // is greyed too.
    if (!b || b->enabledForFinger() != noRockets) continue;
    if (noRockets) b->DisableBtn();
    else b->EnableBtn();
    break;
  }
  bool held = false;
  for (const auto& b : buttonsRocket) held = held || (b && b->state == IGUIControllsButton::State::Pressed);
  if (!held) isPresed = false;
}
