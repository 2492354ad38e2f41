/*
 * Adds up the car's rotation over the physics steps and raises a signed flip count each time 300
 * degrees gather one way. Contacts from wheels and body parts work against it: they clear a small
 * angle, and body contacts clear the count too.
 */
#include "cars/player/CarObserver.h"

#include <cmath>
#include <string>

#include "cars/modules/Car2DHealthModuleBase.h"
#include "cars/modules/WheelComponent.h"
#include "core/GameLayers.h"
#include "engine/core/Log.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"

ENGINE_REGISTER_COMPONENT(CarObserver);

void CarObserver::OnEnable() {
  CheckFlip = true;
  StartRoutine(FlipCheck());
}

void CarObserver::OnStart() {
  for (auto* reporter : object().GetComponentsInChildren<CarComponentDamage>(true))
    reporter->CollisEvent.Add([this](const engine::Collision2D& c, bool) { Contact(c, false); });
  for (auto* wheel : object().GetComponentsInChildren<WheelComponent>(true))
    wheel->WheelCollisEvent.Add([this](const engine::Collision2D& c, bool) { Contact(c, true); });
}

void CarObserver::Contact(const engine::Collision2D& colis, bool isWheel) {
  static const int enemyLayer = GameLayers::Index(GameLayers::kEnemyCar);
  if (colis.collider && colis.object().layer() == enemyLayer) return;
  if (!isWheel) _flipCountWithDir = 0;
  // An angle of 255 or more outlives the touch, so a flip nearly done at landing can still reach
  // 300.
  if (std::fabs(rotAccum) < 255) rotAccum = 0;
}

engine::Routine CarObserver::FlipCheck() {
  while (CheckFlip) {
    float before = transform().rotation();
    co_await engine::NextPhysicsStep{};
    float d = transform().rotation() - before;
    // A jump across the 0/360 seam is no turn.
    if (std::fabs(d) < 180) rotAccum -= d;
    if (std::fabs(rotAccum) >= 300) {
      int s = rotAccum > 0 ? 1 : -1;
      // A zero count passes for positive. Two positive turns and then a negative one raise 1, 2
      // and -1, as a change of direction starts again at one.
      int c = _flipCountWithDir < 0 ? -1 : 1;
      if (c != s) _flipCountWithDir = static_cast<int8_t>(s);
      else _flipCountWithDir = static_cast<int8_t>(_flipCountWithDir + s);
      engine::Log::Warning(std::to_string(_flipCountWithDir));
      OnFlipevent.Raise(_flipCountWithDir);
      rotAccum = 0;
    }
  }
}
