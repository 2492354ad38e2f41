#pragma once
// Ray casts through a Box2D world's broad phase (not for game code).
#include <box2d/box2d.h>

#include <cstdint>

#include "engine/physics/Physics2D.h"

namespace engine {

/// One cast's ray and what counts for it: a collider whose layer is in the mask and whose depth
/// lies within [minDepth, maxDepth], triggers when `hitTriggers` is on. Edge colliders are hit
/// from both sides.
class RayQuery {
 public:
  RayQuery(Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth, bool hitTriggers);

  /// False for a ray too short to meet anything.
  bool valid() const { return valid_; }
  /// The ray from its start to its end (cut at the world's edge), the whole of it.
  const b2RayCastInput& ray() const { return ray_; }
  /// The box around the ray up to `fraction` of it.
  b2AABB Box(float fraction) const;

  /// Whether the fixture's child counts and lies on `input` (the ray, cut at input.maxFraction).
  bool Test(const b2RayCastInput& input, b2Fixture& f, int32 child, b2RayCastOutput& out) const;
  /// The hit that `out` (from Test) stands for.
  RaycastHit2D Hit(b2Fixture& f, const b2RayCastOutput& out) const;
  /// Whether the fixture can be hit at all (its layer, depth and kind as they are now).
  bool Accepts(b2Fixture& f) const;

 private:

  b2RayCastInput ray_;
  float length_ = 0;
  uint32_t mask_;
  float minDepth_, maxDepth_;
  bool hitTriggers_;
  bool valid_ = false;
};

/// The nearest collider on the segment from `from` to `to` that counts for the cast (RayQuery).
/// `metMoving`, when given, tells whether the ray came near a fixture of a body that is not static
/// and that the cast could hit.
RaycastHit2D CastRay(b2World& world, Vector2 from, Vector2 to, uint32_t layerMask, float minDepth, float maxDepth,
                     bool hitTriggers, bool* metMoving = nullptr);

}  // namespace engine
