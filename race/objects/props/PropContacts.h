#pragma once
// How the props tell cars apart: by the other object's physics layer ("Car" is the player car,
// "EnemyCar" an opponent) or by its tag ("CarMain" and "CarMainChild" the player car's body and
// parts, "CarEnemy" an opponent).
#include <string_view>

#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Rigidbody2D;
}

inline bool OnLayer(const engine::SceneObject& o, std::string_view layer) {
  return o.layer() == engine::Layers::NameToLayer(layer);
}

inline bool IsPlayerCarPart(const engine::SceneObject& o) {
  return o.CompareTag("CarMain") || o.CompareTag("CarMainChild");
}

/// Lets the physics move a body from now on.
void MakeDynamic(engine::Rigidbody2D* body);
/// Moves an object to the layer "NonCollision", where it stops colliding.
void StopColliding(engine::SceneObject& o);
