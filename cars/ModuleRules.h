#pragma once
// The rules both families of car modules follow alike (the player car's and the opponents' modules
// in cars/modules/, the component cars' in cars/component/): the level's difficulty steps, the
// engine's drive, the turbo's push and its use by an opponent, the suspension's idle bob and its
// end wheels, and the weapon's nearest target.
#include <optional>
#include <vector>

#include "cars/CarBodies.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint2D.h"

namespace ModuleRules {

/// The wheels with the smallest and the largest x.
void RearAndFront(const CarParts::Bodies& wheels, engine::Ref<engine::Rigidbody2D>& rear, engine::Ref<engine::Rigidbody2D>& front);
/// The target nearest to `from` (the first of equals), or nullptr.
engine::Transform* Nearest(const std::vector<engine::Ref<engine::Transform>>& targets, engine::Vector2 from);
/// The engine's drive rule: torque −direction × torque × 100 on each wheel short of maxSpeed in
/// the wanted direction, cut by SpinCapped. Returns the first wheel's unsigned spin (0 without
/// wheels).
float Drive(const CarParts::Bodies& wheels, float direction, float torque, float maxSpeed);
/// The torque (force mode, over the next step) cut to what takes the wheel, in the torque's
/// direction, no faster than the physics lets a body turn (engine::Physics2D::maxAngularSpeed).
float SpinCapped(const engine::Rigidbody2D& wheel, float torque);

/// A level's difficulty step as a factor on speed, torque, turning and turbo power: 1.1 for step
/// 1, 1.2 for step 2, 1 for any other.
float DifficultyFactor(int dif);
/// A difficulty step on a turbo (its tank a `Barrel` of either module family): power, tank size
/// and the opponent's least speed for it grow by the step's factor, step 1 keeps one draw within
/// the tank, and a self-refilling tank refills in 0.8 of the time. Other steps change nothing.
template <class Tank>
void HarderTurbo(int dif, float& power, float& minSpeedToUseAI, Tank& tank) {
  if (dif != 1 && dif != 2) return;
  float factor = DifficultyFactor(dif);
  power *= factor;
  tank.MaxValue *= factor;
  minSpeedToUseAI *= factor;
  if (dif == 1 && tank.UsageValue > tank.MaxValue) tank.UsageValue = tank.MaxValue;
  if (tank.Restore) tank.RestoreTime *= 0.8f;
}
/// An opponent's turbo, one step: it fires from a full tank and keeps on while more than one
/// draw is left. The turbo's new state, or nothing to leave it as it is.
std::optional<bool> AutoTurbo(float value, float max, float usage, bool& boosting);
/// The turbo's push: the unit (sin a, cos a), a = `degrees` less the first body's rotation;
/// nothing without a first body.
engine::Vector2 PushDirection(const CarParts::Bodies& bodies, float degrees);
/// The idle bob of a suspension, one step: each spring's anchor rises 0.015 toward `height`
/// while `up`, then sinks 0.015 toward 0.
void BobSprings(const std::vector<engine::Ref<engine::SpringJoint2D>>& springs, float height, bool& up);

}  // namespace ModuleRules
