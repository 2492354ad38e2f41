#pragma once
// The physics layers by which the cars and the level objects tell each other apart, named once:
//
//   Car           the player car's body and parts, and an opponent's wheels once it throws them off
//   EnemyCar      an opponent: its body, hull and wheels (touching one keeps the player's flip combo)
//   Wheels        the player car's wheels
//   Ground        the terrain's edge colliders (shadows, water, camera and wheels look for it)
//   DeadCar       debris a car loses
//   Default       where a prop puts a target it has let go of
//   NonCollision  where a prop puts an object that should stop colliding
//
// Every layer collides with every other but "Car" with "Wheels" (engine/core/Layers.cpp): the
// player car's wheels never touch its own body parts.
#include <cstdint>
#include <string_view>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"

namespace GameLayers {

inline constexpr std::string_view kCar = "Car";
inline constexpr std::string_view kEnemyCar = "EnemyCar";
inline constexpr std::string_view kWheels = "Wheels";
inline constexpr std::string_view kGround = "Ground";
inline constexpr std::string_view kDeadCar = "DeadCar";
inline constexpr std::string_view kDefault = "Default";
inline constexpr std::string_view kNonCollision = "NonCollision";

/// The layer's index.
inline int Index(std::string_view layer) { return engine::Layers::NameToLayer(layer); }

/// A mask holding the one layer.
inline uint32_t Mask(std::string_view layer) { return engine::Layers::GetMask(layer); }

}  // namespace GameLayers

/// Whether the object is on the named layer.
inline bool OnLayer(const engine::SceneObject& o, std::string_view layer) { return o.layer() == GameLayers::Index(layer); }
