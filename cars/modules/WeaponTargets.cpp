/*
 * Keeps the choice in step with the list: adding or removing a target chooses again at once, and
 * each Target() call measures afresh from where the weapon is now.
 */
#include "cars/modules/WeaponTargets.h"

#include <algorithm>

#include "cars/ModuleRules.h"

void WeaponTargets::AddTarget(engine::Transform* target) {
  Targets.push_back(target);
  newTarget = Target();
}

void WeaponTargets::RemoveTarget(engine::Transform* target) {
  auto it = std::find_if(Targets.begin(), Targets.end(), [&](const auto& t) { return t.get() == target; });
  if (it != Targets.end()) Targets.erase(it);
  newTarget = Target();
}

engine::Transform* WeaponTargets::Target() {
  const std::optional<engine::Vector2> from = AimFrom();
  newTarget = from ? ModuleRules::Nearest(Targets, *from) : nullptr;
  return newTarget.get();
}
