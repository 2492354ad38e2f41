#pragma once
// The cars a rocket weapon may aim at, shared by both weapon families: the registered targets and
// the one aimed at now, the nearest to the weapon, chosen again at each change of the list.
#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

class WeaponTargets {
 public:
  std::vector<engine::Ref<engine::Transform>> Targets;
  engine::Ref<engine::Transform> newTarget;

  void AddTarget(engine::Transform* target);
  /// Takes out the first registration of `target`; one not registered changes only the choice.
  void RemoveTarget(engine::Transform* target);
  /// The registered target nearest to the weapon (the first of equals), or nullptr; kept in newTarget.
  engine::Transform* Target();

 protected:
  ~WeaponTargets() = default;
  /// Where the weapon measures from; nothing while it has no place (no target then).
  virtual std::optional<engine::Vector2> AimFrom() = 0;
};
