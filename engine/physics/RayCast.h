#pragma once
// Ray casts through a Box2D world's broad phase (not for game code).
#include <box2d/box2d.h>

#include <cstdint>

#include "engine/physics/Physics2D.h"

namespace engine {

/// The nearest collider on the segment from `from` to `to` whose layer is in `layerMask` and whose
/// depth lies within [minDepth, maxDepth]; triggers count when `hitTriggers` is on. Edge colliders
/// are hit from both sides. `metMoving`, when given, tells whether the ray came near a fixture of a
/// body that is not static.
RaycastHit2D CastRay(b2World& world, Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth,
                     bool hitTriggers, bool* metMoving = nullptr);

}  // namespace engine
