#pragma once
// The 2D physics of the current world: ray and line casts, the layer collision matrix, gravity.
//
// Casts see the bodies where the last physics step left them (transforms written since then
// count from the next step on) and colliders made since then. A cast that starts inside a shape
// does not hit that shape.
//
// Units: metres; depth is the collider's object's world z.
#include <cstdint>
#include <limits>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class SceneObject;
class Transform;

struct RaycastHit2D {
  /// The collider hit; nullptr: nothing was hit.
  Collider2D* collider = nullptr;
  /// Where the ray met the collider's surface (metres).
  Vector2 point;
  /// Unit surface normal at the point, facing the ray's origin.
  Vector2 normal;
  /// From the origin to the point (metres).
  float distance = 0;
  /// distance / the cast's length (0 to 1).
  float fraction = 0;

  explicit operator bool() const { return collider != nullptr; }
  /// The collider's body (nullptr: static), object and transform; only for a hit.
  Rigidbody2D* rigidbody() const;
  SceneObject& object() const;
  Transform& transform() const;
};

class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  /// Every layer but "Ignore Raycast".
  static constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

  /// The nearest collider along a ray from `origin` in `direction` (need not be unit length), up
  /// to `distance` metres, among colliders on the layers of `layerMask` whose depth lies within
  /// [minDepth, maxDepth].
  static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                              uint32_t layerMask = kDefaultRaycastLayers, float minDepth = -kInfinity,
                              float maxDepth = kInfinity);
  /// The nearest collider on the segment from `start` to `end`.
  static RaycastHit2D Linecast(Vector2 start, Vector2 end, uint32_t layerMask = kDefaultRaycastLayers,
                               float minDepth = -kInfinity, float maxDepth = kInfinity);

  /// Whether casts hit triggers (true by default).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  /// Colliders on layers a and b stop (ignore true) or start colliding with each other. By default
  /// every layer collides with every layer.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  /// The fastest a body turns (degrees per second): within one physics step no body turns by more
  /// than a quarter turn, whatever torque it took.
  static float maxAngularSpeed();

  /// Metres per second squared; (0, -9.81) by default.
  static Vector2 gravity();
  static void SetGravity(Vector2 gravity);
};

}  // namespace engine
