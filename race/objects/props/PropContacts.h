#pragma once
// How the level objects tell cars apart: by the other object's physics layer (core/GameLayers.h)
// or by its tag ("CarMain" and "CarMainChild" the player car's body and parts, "CarEnemy" an
// opponent); how they free, park and turn bodies; and how they play a sound named by an
// enumeration.
#include <string_view>

#include "core/GameLayers.h"
#include "core/audio/Audio.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Rigidbody2D;
}

inline bool IsPlayerCarPart(const engine::SceneObject& o) {
  return o.CompareTag("CarMain") || o.CompareTag("CarMainChild");
}

/// Lets the physics move a body from now on.
void MakeDynamic(engine::Rigidbody2D* body);
/// Moves an object to the layer "NonCollision", where it stops colliding.
void StopColliding(engine::SceneObject& o);
/// Turns a body's object by `degrees` about z.
void TurnBody(engine::Rigidbody2D& body, float degrees);

/// Plays a sound named by an enumeration member (`none` plays nothing), overlapping others.
template <class E>
void PlayByName(E sound) {
  if (sound == E::none) return;
  if (auto name = engine::EnumName(sound)) Audio::PlayAsync(*name);
}
